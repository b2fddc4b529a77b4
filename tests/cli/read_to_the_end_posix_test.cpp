// An input is read to its end, not to the size it had when it was opened:
// a file the system makes up as it is read (/proc, /sys) has the size 0 and
// more to give. Sealing the part that the size promised would report
// success for an empty file; what it holds beyond is a change, and the run
// fails as it does for a file that changed while it was read. Only a read
// that gives nothing is the end: one that fails there (/proc/self/mem at
// offset 0, where no process maps memory) is a read failure, with the
// system's reason.
#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "temp_folder.h"

namespace {

TEST(ReadToTheEnd, AFileThatHoldsMoreThanItsSizeOrFailsPastItIsRefusedAndNothingIsWritten) {
    const struct {
        const char* input;
        std::string reason;  // after the message, as the run gives it
    } cases[] = {
        {"/proc/self/status", ""},
        {"/proc/self/mem", systemReason(EIO, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TempFolder folder;
        const CliRun run = runMorvaneCli(
            {"encrypt", c.input, "-o", folder.file("out.enc"), "--password-stdin"}, PASSWORD);
        EXPECT_EQ(run.status, 5);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "morvane-cli: “" + std::string(c.input) + "”: cannot read the file" +
                               c.reason + "\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{});
    }
}

}  // namespace
