#pragma once

// The built morvane-cli on a real terminal: a pseudo-terminal that it has as
// its controlling terminal, of a width the test chooses, typed into like a
// user would.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_language.h"
#include "wait_limit.h"

class TerminalSession {
  public:
    // `columns` 0 leaves the width unset, as a terminal that does not say
    // it; standard output goes to `outputFile` when one is named. With
    // `pipedInput`, standard input is a pipe that gives those bytes and
    // ends, as `tar c dir | morvane-cli ...` makes it, while the terminal
    // stays the controlling one.
    explicit TerminalSession(const std::vector<std::string>& arguments, unsigned short columns = 0,
                             const std::string& outputFile = {},
                             const std::optional<std::string>& pipedInput = std::nullopt) {
        std::vector<char*> argv{const_cast<char*>(MORVANE_CLI)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        int pipe_[2] = {-1, -1};
        // Close-on-exec, so that no other program the test starts holds
        // the pipe open, which would keep it from ending.
        if (pipedInput && pipe2(pipe_, O_CLOEXEC) != 0) return;
        child_ = forkpty(&terminal_, nullptr, nullptr, columns == 0 ? nullptr : &size);
        if (child_ == 0) {
            if (pipedInput) {
                if (dup2(pipe_[0], STDIN_FILENO) < 0) _exit(126);
                close(pipe_[0]);
                close(pipe_[1]);
            }
            if (!outputFile.empty()) {
                const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (output < 0 || dup2(output, STDOUT_FILENO) < 0) _exit(126);
            }
            execv(MORVANE_CLI, argv.data());
            _exit(127);
        }
        if (!pipedInput) return;
        close(pipe_[0]);
        // Written apart, as the program reads it only once it has the
        // password, and a pipe holds no more than some KiB meanwhile.
        writer_ = std::thread([end = pipe_[1], bytes = *pipedInput] {
            // A program that ends unread makes the write fail, not the test.
            sigset_t broken;
            sigemptyset(&broken);
            sigaddset(&broken, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &broken, nullptr);
            for (std::size_t at = 0; at < bytes.size();) {
                const ssize_t put = write(end, bytes.data() + at, bytes.size() - at);
                if (put <= 0) break;
                at += static_cast<std::size_t>(put);
            }
            close(end);
        });
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
        if (writer_.joinable()) writer_.join();
    }

    // Reads what the terminal shows until `text` has shown after what an
    // earlier wait saw; false when it does not within the wait limit.
    bool waitFor(const std::string& text) {
        const WaitDeadline deadline;
        for (;;) {
            const std::size_t found = shown_.find(text, seen_);
            if (found != std::string::npos) {
                seen_ = found + text.size();
                return true;
            }
            if (!readSome(deadline)) return false;
        }
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Sends the program a signal, as kill(1) from another terminal does.
    void signal(int number) const { kill(child_, number); }
    bool echoes() const {
        termios mode{};
        return tcgetattr(terminal_, &mode) == 0 && (mode.c_lflag & ECHO);
    }

    // Reads what is left to show, until the program closes its side, and
    // waits for the end: the exit status, or 128 + the signal that ended it.
    int finish() {
        const WaitDeadline deadline;
        while (readSome(deadline)) {
        }
        int status = 0;
        if (waitpid(child_, &status, 0) != child_) return -1;
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& shown() const { return shown_; }

  private:
    // What has come, once something has; false at the deadline, or once the
    // program has closed its side.
    bool readSome(const WaitDeadline& deadline) {
        pollfd polled{terminal_, POLLIN, 0};
        if (poll(&polled, 1, static_cast<int>(deadline.left().count())) <= 0) return false;
        char buffer[4096];
        // Once the program has closed its side, reading fails with EIO.
        const ssize_t got = read(terminal_, buffer, sizeof buffer);
        if (got <= 0) return false;
        shown_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int terminal_ = -1;
    pid_t child_ = -1;
    std::thread writer_;
    std::string shown_;
    std::size_t seen_ = 0;
};
