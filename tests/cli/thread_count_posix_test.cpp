// --threads reaches the pipelines: while a run of the built morvane-cli is at
// work, its process has the threads that the count gives, and no others. The
// run is held there by its terminal, whose output is stopped as Ctrl+S stops
// it: the first line of progress blocks it while its threads are alive.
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
#include <thread>

#include "temp_folder.h"

namespace {

constexpr char STOP_OUTPUT = '\x13';   // Ctrl+S
constexpr char START_OUTPUT = '\x11';  // Ctrl+Q

// morvane-cli on a terminal whose output is stopped before the run starts.
class StoppedTerminalRun {
  public:
    explicit StoppedTerminalRun(const std::vector<std::string>& arguments) {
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
    // its standard error; false when it is not within a minute.
    bool waitUntilBlockedOnTheTerminal() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        std::ostringstream expected;
        expected << SYS_write << " 0x2 ";
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream call("/proc/" + std::to_string(child_) + "/syscall");
            std::string line;
            if (std::getline(call, line) && line.rfind(expected.str(), 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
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
        for (;;) {
            pollfd polled{controller_, POLLIN, 0};
            if (poll(&polled, 1, 60000) <= 0) break;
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
        bool stopped = false;
        for (int attempt = 0; attempt < 1000 && !stopped; ++attempt) {
            stopped = write(terminal, "-", 1) < 0 && errno == EAGAIN;
            if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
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
        // Encryption's threads and the one that writes behind them.
        {"encrypt, one thread", {"encrypt", input, "-o", encrypted, "--threads", "1"}, 2},
        {"encrypt, three", {"encrypt", input, "-o", encrypted, "--force", "--threads", "3"}, 4},
        {"encrypt, one per CPU", {"encrypt", input, "-o", encrypted, "--force"}, byDefault + 1},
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

}  // namespace
