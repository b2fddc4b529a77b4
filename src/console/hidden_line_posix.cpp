#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "console/hidden_line.h"
#include "console/read_line_posix.h"
#include "console/write_all_posix.h"
#include "platform/ending_signals_posix.h"

namespace {

// What the signal handler needs to give the terminal its echo back: a ^C at
// the prompt must not leave the user's shell typing blind.
int quietTerminal = -1;
termios shownMode;

extern "C" void restoreTerminalAndResend(int signal) {
    tcsetattr(quietTerminal, TCSANOW, &shownMode);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // Delivered as soon as this handler returns, with its default effect.
    raise(signal);
}

class TerminalFile {
  public:
    // The controlling terminal, or standard input when it is one itself.
    TerminalFile() {
        fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        owned_ = fd_ >= 0;
        if (!owned_ && isatty(STDIN_FILENO)) fd_ = STDIN_FILENO;
    }
    TerminalFile(const TerminalFile&) = delete;
    TerminalFile& operator=(const TerminalFile&) = delete;
    ~TerminalFile() {
        if (owned_) close(fd_);
    }
    int fd() const { return fd_; }
    // Standard input may be open for reading only; the prompt goes to stderr.
    int promptFd() const { return owned_ ? fd_ : STDERR_FILENO; }

  private:
    int fd_ = -1;
    bool owned_ = false;
};

// Turns the terminal's echo off for its lifetime, the line end excepted, so
// that the cursor still moves on when Enter is pressed.
class EchoOff {
  public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &shownMode) != 0) return;
        quietTerminal = fd_;
        struct sigaction restore {};
        restore.sa_handler = restoreTerminalAndResend;
        // A signal that the process was started ignoring (nohup) stays
        // ignored: it ends nothing.
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            if (sigaction(ENDING_SIGNALS[i], nullptr, &previous_[i]) != 0 ||
                previous_[i].sa_handler == SIG_IGN) {
                continue;
            }
            sigaction(ENDING_SIGNALS[i], &restore, nullptr);
        }
        termios quiet = shownMode;
        quiet.c_lflag &= ~(ECHO | ECHOE | ECHOK);
        quiet.c_lflag |= ECHONL | ICANON;
        active_ = tcsetattr(fd_, TCSADRAIN, &quiet) == 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff() {
        if (quietTerminal < 0) return;
        tcsetattr(fd_, TCSADRAIN, &shownMode);
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            sigaction(ENDING_SIGNALS[i], &previous_[i], nullptr);
        }
        quietTerminal = -1;
    }
    bool active() const { return active_; }

  private:
    int fd_;
    bool active_ = false;
    struct sigaction previous_[std::size(ENDING_SIGNALS)]{};
};

}  // namespace

bool readHiddenLine(const std::string& prompt, std::string& line) {
    const TerminalFile terminal;
    if (terminal.fd() < 0) return false;
    const EchoOff echoOff(terminal.fd());
    // The prompt shows only once echo is off: whatever is typed after it
    // stays unseen.
    if (!echoOff.active() ||
        writeAll(terminal.promptFd(), prompt.data(), prompt.size()) != prompt.size())
        return false;

    return readLine(terminal.fd(), line) == LineRead::Read;
}
