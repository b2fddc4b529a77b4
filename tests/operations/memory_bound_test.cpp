// The operations hold a few batches of a file, never the whole: a file larger
// than the memory the process may have goes through both ways byte for byte,
// and memory that cannot be had is a read failure, never a crash nor a file
// taken for tampered. Each operation runs in a fresh process that caps its
// own address space, so an allocation fails the same way on every machine
// whatever its memory and overcommit policy, and no memory freed earlier by
// the test program is there to be had again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "temp_folder.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// Every 8 bytes hold their own offset, so a piece out of place shows.
void writeCountingFile(const std::string& path, std::uint64_t size) {
    std::ofstream out(fsPath(path), std::ios::binary);
    std::vector<std::uint64_t> piece(MiB / 8);
    for (std::uint64_t at = 0; at < size; at += MiB) {
        for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = at / 8 + i;
        out.write(reinterpret_cast<const char*>(piece.data()),
                  static_cast<std::streamsize>(std::min(MiB, size - at)));
    }
}

bool sameFiles(const std::string& a, const std::string& b) {
    std::ifstream left(fsPath(a), std::ios::binary);
    std::ifstream right(fsPath(b), std::ios::binary);
    std::vector<char> x(MiB), y(MiB);
    for (;;) {
        left.read(x.data(), static_cast<std::streamsize>(x.size()));
        right.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (left.gcount() != right.gcount()) return false;
        if (left.gcount() == 0) return true;
        if (!std::equal(x.begin(), x.begin() + left.gcount(), y.begin())) return false;
    }
}

// The message boxes of one operation in a process whose address space may
// grow by `growth` bytes, one a line, as interchange_tool prints them.
std::string boxesWithin(std::uint64_t growth, const char* verb, const std::string& input,
                        const std::string& output) {
    const std::string command = std::string("'") + MORVANE_INTERCHANGE_TOOL + "' " + verb + " '" +
                                input + "' '" + output + "' secret " + std::to_string(growth);
    FILE* tool = popen(command.c_str(), "r");
    if (!tool) return "no process";
    std::string printed;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, tool)) {
        printed.append(buffer, got);
    }
    pclose(tool);
    return printed;
}

std::string box(const std::string& kind, const std::string& text) {
    return "box " + std::string(kind == "错误" ? "16 " : "64 ") + kind + " " + text + "\n";
}

TEST(MemoryBound, AFileLargerThanTheMemoryAllowedRoundTrips) {
    TempFolder folder;
    const std::string input = folder.file("large.bin");
    const std::string encrypted = folder.file("large.enc");
    const std::string decrypted = folder.file("large.out");
    // Not a whole number of segments, nor of batches.
    writeCountingFile(input, 640 * MiB + 12345);
    EXPECT_EQ(boxesWithin(256 * MiB, "encrypt", input, encrypted),
              box("成功", "创建加密文件“" + encrypted + "”成功！"));
    EXPECT_EQ(boxesWithin(256 * MiB, "decrypt", encrypted, decrypted),
              box("成功", "创建解密文件“" + decrypted + "”成功！"));
    EXPECT_TRUE(sameFiles(input, decrypted));
}

TEST(MemoryBound, MemoryThatCannotBeHadIsAReadFailureAndThreadsAreDoneWithout) {
    TempFolder folder;
    const std::string input = folder.file("a.bin");
    const std::string encrypted = folder.file("a.enc");
    writeCountingFile(input, 40 * MiB);
    ASSERT_EQ(boxesWithin(256 * MiB, "encrypt", input, encrypted),
              box("成功", "创建加密文件“" + encrypted + "”成功！"));
    const std::string output = folder.file("out.bin");
    const struct {
        const char* what;
        std::uint64_t growth;
        std::string encrypted, decrypted;  // the boxes shown
    } cases[] = {
        {"less than the few batches an operation needs", 8 * MiB, box("错误", "读取指定文件失败！"),
         box("错误", "打开指定加密文件失败！")},
        // A helper thread's stack takes 8 MiB: the work is done on one.
        {"the batches, and no room for a thread's stack", 56 * MiB,
         box("成功", "创建加密文件“" + output + "”成功！"),
         box("成功", "创建解密文件“" + output + "”成功！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boxesWithin(c.growth, "encrypt", input, output), c.encrypted);
        std::vector<std::string> names = {"a.bin", "a.enc"};
        if (std::filesystem::exists(fsPath(output))) {
            EXPECT_EQ(boxesWithin(c.growth, "decrypt", output, folder.file("back.bin")),
                      box("成功", "创建解密文件“" + folder.file("back.bin") + "”成功！"));
            EXPECT_TRUE(sameFiles(input, folder.file("back.bin")));
            std::filesystem::remove(fsPath(output));
            std::filesystem::remove(fsPath(folder.file("back.bin")));
        }
        EXPECT_EQ(boxesWithin(c.growth, "decrypt", encrypted, output), c.decrypted);
        if (std::filesystem::exists(fsPath(output))) {
            EXPECT_TRUE(sameFiles(input, output));
            std::filesystem::remove(fsPath(output));
        }
        EXPECT_EQ(folder.names(), names);
    }
}

}  // namespace
