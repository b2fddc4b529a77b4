// A password's line from a file or a stream: its first line without the
// line end, refused above 64 KiB after reading no more than that, so that a
// file of any size or an endless stream costs next to nothing.
#include <gtest/gtest.h>

#include "console/first_line.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "in_child_posix.h"
#endif

namespace {

const std::string LONGEST(LONGEST_LINE, 'p');

TEST(BoundedLine, TakesTheFirstLineOfAFileUpTo64KiB) {
    const struct {
        const char* what;
        std::string content;
        LineRead read;
        std::string line;
    } cases[] = {
        {"a line and more", "pass word\nsecond\n", LineRead::Read, "pass word"},
        {"CR LF", "pass\r\nsecond\r\n", LineRead::Read, "pass"},
        {"no line end", "pass", LineRead::Read, "pass"},
        {"a lone CR stays", "pa\rss\n", LineRead::Read, "pa\rss"},
        {"empty", "", LineRead::Read, ""},
        {"an empty first line", "\nsecond\n", LineRead::Read, ""},
        {"64 KiB", LONGEST + "\n", LineRead::Read, LONGEST},
        {"64 KiB, CR LF", LONGEST + "\r\nsecond", LineRead::Read, LONGEST},
        {"64 KiB, no line end", LONGEST, LineRead::Read, LONGEST},
        {"a byte more", LONGEST + "p\n", LineRead::TooLong, ""},
        {"a byte more, no line end", LONGEST + "p", LineRead::TooLong, ""},
        {"a byte more, a CR within", LONGEST + "\rp\n", LineRead::TooLong, ""},
        {"a megabyte without a line end", std::string(1 << 20, 'p'), LineRead::TooLong, ""},
    };
    TempFolder folder;
    const std::string path = folder.file("password.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.content);
        std::string line = "what was here";
        std::error_code reason;
        EXPECT_EQ(readFirstLine(path, line, reason), c.read);
        EXPECT_EQ(reason, std::error_code());
        EXPECT_TRUE(line == c.line) << line.size() << " bytes";
    }
    std::string line;
    for (const std::string& unreadable : {folder.file("missing"), folder.file("")}) {
        SCOPED_TRACE(unreadable);
        std::error_code reason;
        EXPECT_EQ(readFirstLine(unreadable, line, reason), LineRead::Unreadable);
        EXPECT_TRUE(reason) << "no reason for the failure";
    }
}

#ifndef _WIN32

// Pipes and process substitutions (/dev/fd/63) are read as a file is.
TEST(BoundedLine, ReadsAPipeToItsFirstLine) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        (void)!write(fd, "piped\r\nrest", 11);
        close(fd);
    });
    std::string line;
    std::error_code reason;
    EXPECT_EQ(readFirstLine(fifo, line, reason), LineRead::Read);
    writer.join();
    EXPECT_EQ(line, "piped");
}

// An endless stream is refused within a memory cap that taking it whole
// would break at once.
TEST(BoundedLine, AnEndlessStreamIsRefusedInBoundedMemory) {
    EXPECT_EQ(inChild([] {
                  if (!limitAddressSpaceGrowth(std::uint64_t{16} << 20))
                      return std::string("no cap");
                  std::string line;
                  std::error_code reason;
                  const LineRead read = readFirstLine("/dev/zero", line, reason);
                  return std::string(read == LineRead::TooLong ? "too long" : "taken");
              }),
              "too long");
}

#endif

}  // namespace
