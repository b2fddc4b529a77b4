// Ctrl+C typed on the terminal while the line of progress is shown: the
// interruption covers the line before the run ends, so that its text does
// not stay where the shell's prompt comes next. The run is held still at
// its commit (commit_pause_posix.cpp), with its line drawn, when the key
// is typed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "cli/cli_texts.h"
#include "cli/terminal_session_posix.h"
#include "temp_folder.h"
#include "wait_limit.h"

namespace {

// The terminal's last line as it looks once everything shown has been
// drawn, less the spaces around it: a carriage return goes back to the
// line's start, and what comes after it covers what was there.
std::string lastLineDrawn(const std::string& shown) {
    std::string line;
    std::size_t at = 0;
    for (const char byte : shown) {
        if (byte == '\n') {
            line.clear();
            at = 0;
        } else if (byte == '\r') {
            at = 0;
        } else {
            if (at < line.size()) {
                line[at] = byte;
            } else {
                line.push_back(byte);
            }
            ++at;
        }
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

class Variable {
  public:
    Variable(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() { unsetenv(name_); }

  private:
    const char* name_;
};

TEST(InterruptedOnATerminal, TheLineOfProgressIsWiped) {
    TempFolder folder;
    TempFolder signals;
    writeFile(folder.file("plan.txt"), someBytes(3'000'000));
    writeFile(folder.file("key"), PASSWORD + "\n");
    const Variable preload("LD_PRELOAD", MORVANE_COMMIT_PAUSE);
    const Variable watched("MORVANE_PAUSE_FOLDER",
                           std::filesystem::canonical(fsPath(folder.file(""))).string());
    const Variable when("MORVANE_PAUSE_WHEN", "before");
    const Variable told("MORVANE_PAUSE_SIGNALS", signals.file(""));
    TerminalSession run({"encrypt", folder.file("plan.txt"), "--password-file", folder.file("key")},
                        100);
    ASSERT_TRUE(run.waitFor("%"));
    const WaitDeadline deadline;
    while (!std::filesystem::exists(fsPath(signals.file("paused")))) {
        ASSERT_FALSE(deadline.passed()) << "the run never came to its commit";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.type("\x03");
    EXPECT_EQ(run.finish(), 128 + SIGINT) << run.shown();
    // The terminal echoes the key as ^C where the line ended, past what the
    // program wipes.
    const std::string line = lastLineDrawn(run.shown());
    EXPECT_TRUE(line.empty() || line == "^C") << "left on the line: " << line;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"key", "plan.txt"}));
}

}  // namespace
