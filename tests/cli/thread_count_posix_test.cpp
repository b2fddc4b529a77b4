// --threads reaches the pipelines: while a run of the built morvane-cli is at
// work, its process has the threads that the count gives, and no others. The
// run is held there by its terminal, whose output is stopped as Ctrl+S stops
// it: the first line of progress blocks it while its threads are alive. A
// run that seals a pipe's data, which has no progress of bytes done, is held
// by the pipe, which the test keeps open and empty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_run.h"
#include "temp_folder.h"
#include "wait_limit.h"

namespace {

constexpr char STOP_OUTPUT = '\x13';   // Ctrl+S
constexpr char START_OUTPUT = '\x11';  // Ctrl+Q

// morvane-cli on a terminal whose output is stopped before the run starts.
class StoppedTerminalRun {
  public:
    // Standard input is the terminal, or `input` when there is one.
    explicit StoppedTerminalRun(const std::vector<std::string>& arguments, int input = -1) {
        int terminal = -1;
        if (openpty(&controller_, &terminal, nullptr, nullptr, nullptr) != 0) return;
        termios mode{};
        tcgetattr(terminal, &mode);
        mode.c_iflag |= IXON;
        tcsetattr(terminal, TCSANOW, &mode);
        stopped_ = stopOutput(terminal);

        std::vector<char*> argv{const_cast<char*>(MORVANE_CLI)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        child_ = fork();
        if (child_ == 0) {
            close(controller_);
            if (login_tty(terminal) != 0) _exit(126);
            if (input >= 0 && dup2(input, STDIN_FILENO) != STDIN_FILENO) _exit(126);
            execv(MORVANE_CLI, argv.data());
            _exit(127);
        }
        close(terminal);
    }
    StoppedTerminalRun(const StoppedTerminalRun&) = delete;
    StoppedTerminalRun& operator=(const StoppedTerminalRun&) = delete;
    ~StoppedTerminalRun() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (controller_ >= 0) close(controller_);
    }

    bool started() const { return stopped_ && child_ > 0; }

    // Waits until the run's main thread is blocked writing to the terminal,
    // its standard error; false when it is not within the wait limit.
    bool waitUntilBlockedOnTheTerminal() const {
        std::ostringstream expected;
        expected << SYS_write << " 0x2 ";
        return pollFor(
            [&] {
                std::ifstream call("/proc/" + std::to_string(child_) + "/syscall");
                std::string line;
                return std::getline(call, line) && line.rfind(expected.str(), 0) == 0;
            },
            std::chrono::milliseconds(5));
    }

    // Waits until one of the run's threads is blocked reading standard input;
    // false when none is within the wait limit.
    bool waitUntilBlockedOnStandardInput() const {
        std::ostringstream expected;
        expected << SYS_read << " 0x0 ";
        const std::filesystem::path tasks = "/proc/" + std::to_string(child_) + "/task";
        return pollFor(
            [&] {
                std::error_code error;
                for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
                    std::ifstream call(task.path() / "syscall");
                    std::string line;
                    if (std::getline(call, line) && line.rfind(expected.str(), 0) == 0) {
                        return true;
                    }
                }
                return false;
            },
            std::chrono::milliseconds(5));
    }

    std::size_t threads() const {
        const std::filesystem::path tasks = "/proc/" + std::to_string(child_) + "/task";
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(tasks),
                                                      std::filesystem::directory_iterator()));
    }

    // Lets the output go on, reads it to its end and gives the exit status.
    int finish() {
        if (write(controller_, &START_OUTPUT, 1) != 1) return -1;
        char buffer[4096];
        const WaitDeadline deadline;
        for (;;) {
            pollfd polled{controller_, POLLIN, 0};
            if (poll(&polled, 1, static_cast<int>(deadline.left().count())) <= 0) break;
            // Once the program has closed its side, reading fails with EIO.
            if (read(controller_, buffer, sizeof buffer) <= 0) break;
        }
        int status = 0;
        if (waitpid(child_, &status, 0) != child_) return -1;
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    // Types Ctrl+S and waits until the terminal has taken it: until a write
    // to it, which would go through at once, cannot.
    bool stopOutput(int terminal) {
        if (write(controller_, &STOP_OUTPUT, 1) != 1) return false;
        const int flags = fcntl(terminal, F_GETFL);
        fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
        const bool stopped = pollFor([&] { return write(terminal, "-", 1) < 0 && errno == EAGAIN; },
                                     std::chrono::milliseconds(1));
        fcntl(terminal, F_SETFL, flags);
        return stopped;
    }

    int controller_ = -1;
    pid_t child_ = -1;
    bool stopped_ = false;
};

std::size_t usableCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return static_cast<std::size_t>(CPU_COUNT(&allowed));
}

TEST(ThreadCount, TheRunHasTheThreadsThatItsCountGives) {
    TempFolder folder;
    const std::string input = folder.file("input.bin");
    const std::string encrypted = folder.file("input.enc");
    const std::string passwordFile = folder.file("password");
    // Enough segments for a batch of sixteen, the most a stage takes at once.
    writeFile(input, std::string(std::size_t{40} << 20, 't'));
    writeFile(passwordFile, "thread count\n");
    const std::size_t byDefault = std::min<std::size_t>(16, usableCpus());
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::size_t threads;
    } cases[] = {
        {"encrypt, one thread", {"encrypt", input, "-o", encrypted, "--threads", "1"}, 1},
        {"encrypt, three", {"encrypt", input, "-o", encrypted, "--force", "--threads", "3"}, 3},
        {"encrypt, one per CPU", {"encrypt", input, "-o", encrypted, "--force"}, byDefault},
        {"decrypt, one thread",
         {"decrypt", encrypted, "-o", folder.file("back 1"), "--threads", "1"},
         1},
        {"decrypt, three",
         {"decrypt", encrypted, "-o", folder.file("back 3"), "--threads", "3"},
         3},
        {"decrypt, one per CPU", {"decrypt", encrypted, "-o", folder.file("back")}, byDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--password-file", passwordFile});
        StoppedTerminalRun run(arguments);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.waitUntilBlockedOnTheTerminal());
        EXPECT_EQ(run.threads(), c.threads);
        EXPECT_EQ(run.finish(), 0);
    }
    EXPECT_TRUE(readFile(folder.file("back 3")) == readFile(input));
}

// The data of `encrypt -` comes through a pipe: once the test has written all
// but the end of it, the run waits in a read of standard input with its
// pipeline's threads at work on what came before.
TEST(ThreadCount, SealingAPipesDataHasTheThreadsThatItsCountGives) {
    TempFolder folder;
    const std::string encrypted = folder.file("piped.enc");
    const std::string passwordFile = folder.file("password");
    writeFile(passwordFile, "thread count\n");
    // More segments than threads, fewer than the threads may take ahead.
    const std::string data(std::size_t{40} << 20, 'p');
    const std::size_t byDefault = std::min<std::size_t>(16, usableCpus());
    const struct {
        const char* what;
        std::vector<std::string> threadOption;
        std::size_t threads;
    } cases[] = {
        {"one thread", {"--threads", "1"}, 1},
        {"three", {"--threads", "3"}, 3},
        {"one per CPU", {}, byDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments{
            "encrypt", "-", "-o", encrypted, "--force", "--password-file", passwordFile};
        arguments.insert(arguments.end(), c.threadOption.begin(), c.threadOption.end());
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        StoppedTerminalRun run(arguments, ends[0]);
        close(ends[0]);
        ASSERT_TRUE(run.started());
        std::size_t written = 0;
        while (written < data.size()) {
            const ssize_t got = write(ends[1], data.data() + written, data.size() - written);
            if (got <= 0) break;
            written += static_cast<std::size_t>(got);
        }
        ASSERT_EQ(written, data.size());
        // All is written, so a read that waits finds the pipe empty.
        ASSERT_TRUE(run.waitUntilBlockedOnStandardInput());
        EXPECT_EQ(run.threads(), c.threads);
        close(ends[1]);
        EXPECT_EQ(run.finish(), 0);
    }
    const std::string back = folder.file("back");
    EXPECT_EQ(
        runMorvaneCli({"decrypt", encrypted, "-o", back, "--password-file", passwordFile}).status,
        0);
    EXPECT_TRUE(readFile(back) == data);
}

}  // namespace
