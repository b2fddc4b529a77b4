// `decrypt FILE -o - | head -c 10`: the first reading, the check, reads the
// container whole; the second, which writes the data, stops at its first
// write that fails once the reader has gone, rather than read and decrypt
// the rest of the file for no one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// What a process that has ended read with read() and pread(), all its
// threads together, from /proc while it waits to be reaped.
std::uint64_t bytesReadWhenEnded(unsigned long process) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOWAIT) != 0) return 0;
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") return value;
    }
    return 0;
}

TEST(DecryptToAReaderThatGoes, ReadsTheContainerOnceAndLittleMore) {
    TempFolder folder;
    const std::string container = folder.file("data.enc");
    writeFile(folder.file("data.bin"), someBytes(std::size_t{96} << 20));
    ASSERT_EQ(encryptFile(folder.file("data.bin"), container, PASSWORD).boxes().back(),
              successBox("加密", container));
    const std::uint64_t size = std::filesystem::file_size(fsPath(container));

    CliProcess cli({"decrypt", container, "-o", "-", "--password-stdin"}, PASSWORD);
    ASSERT_TRUE(cli.started());
    ASSERT_TRUE(cli.readOutput(10)) << "the run wrote nothing";
    cli.closeOutput();
    const std::uint64_t read = bytesReadWhenEnded(cli.id());
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, "");
    EXPECT_GE(read, size);
    // Each thread may have one segment in hand when the first write fails.
    EXPECT_LT(read, size + size / 2) << "read " << read << " of a container of " << size;
}

}  // namespace
