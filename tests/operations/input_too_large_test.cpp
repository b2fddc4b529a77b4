// The program holds a whole file in memory; one larger than the memory it can
// have is refused with a message, not a crash. The child process caps its own
// address space, so the allocation fails the same way on every machine
// whatever its memory and overcommit policy.
#include <gtest/gtest.h>

#include "in_child_posix.h"
#include "operation_runs.h"
#include "temp_folder.h"

namespace {

TEST(InputTooLarge, IsReportedAsUnreadableAndNothingIsWritten) {
    TempFolder folder;
    const std::string input = folder.file("huge.bin");
    const std::string output = folder.file("已加密_huge.bin");
    // Sparse: it takes no disk space, but reading it needs 4 GiB of memory.
    writeFile(input, "");
    std::filesystem::resize_file(fsPath(input), std::uintmax_t{4} << 30);

    const std::string events = inChild([&] {
        if (!limitAddressSpaceGrowth(std::uint64_t{1} << 30)) return std::string("no limit");
        std::string log;
        for (const std::string& event : encryptFile(input, output, "secret").events) {
            log += event + "\n";
        }
        return log;
    });
    EXPECT_EQ(events, "dialog 已加密_huge.bin\n" + errorBox("读取指定文件失败！") + "\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"huge.bin"});
}

}  // namespace
