// A signal that comes the moment the temporary file has been made, before
// the run has it in hand (the call that made it has not returned): the name
// was reserved before the file was made, so the interruption removes what
// has it, and the run ends by the signal with nothing left. The library
// commit_pause_posix.cpp sends the signal from inside that call.
#include <gtest/gtest.h>

#include <csignal>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "temp_folder.h"

namespace {

TEST(InterruptedAtMaking, ATemporaryFileNotYetInHandIsRemoved) {
    for (const int signal : {SIGINT, SIGTERM, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder folder;
        writeFile(folder.file("plain.txt"), "the plan");
        writeFile(folder.file("old.enc"), "the old target");
        const std::string script = "MORVANE_RAISE_AT_MAKING=" + std::to_string(signal) +
                                   " LD_PRELOAD='" MORVANE_COMMIT_PAUSE "' exec \"$0\" \"$@\"";
        const CliRun run = CliProcess({"encrypt", folder.file("plain.txt"), "-o",
                                       folder.file("old.enc"), "--force", "--password-stdin"},
                                      PASSWORD, {.shellScript = script})
                               .finish();
        EXPECT_EQ(run.signal, signal) << run.status << run.err;
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"old.enc", "plain.txt"}));
        EXPECT_EQ(readFile(folder.file("old.enc")), "the old target");
    }
}

}  // namespace
