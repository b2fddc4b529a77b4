// An input is read to its end, not to the size it had when it was opened:
// a file the system makes up as it is read (/proc, /sys) has the size 0 and
// more to give. Sealing the part that the size promised would report
// success for an empty file; what it holds beyond is a change, and the run
// fails as it does for a file that changed while it was read.
#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "temp_folder.h"

namespace {

TEST(ReadToTheEnd, AFileThatHoldsMoreThanItsSizeIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    const CliRun run = runMorvaneCli(
        {"encrypt", "/proc/self/status", "-o", folder.file("status.enc"), "--password-stdin"},
        PASSWORD);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "morvane-cli: “/proc/self/status”: 读取指定文件失败！\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

}  // namespace
