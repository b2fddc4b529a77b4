#include <windows.h>

#include "console/console_text_win32.h"
#include "console/hidden_line.h"
#include "platform/unique_handle_win32.h"

namespace {

// What the console control handler needs to give the console its echo back:
// a Ctrl+C at the prompt must not leave the user's shell typing blind.
HANDLE quietConsole = nullptr;
DWORD shownMode = 0;

BOOL WINAPI restoreEcho(DWORD) {
    SetConsoleMode(quietConsole, shownMode);
    return FALSE;  // the default handler still ends the process
}

UniqueFileHandle openConsole(const wchar_t* name) {
    return UniqueFileHandle(CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
}

// Turns the console's echo off for its lifetime; lines are still edited and
// ended with Enter as usual.
class EchoOff {
  public:
    explicit EchoOff(HANDLE input) : input_(input) {
        if (!GetConsoleMode(input_, &shownMode)) return;
        quietConsole = input_;
        SetConsoleCtrlHandler(restoreEcho, TRUE);
        active_ = SetConsoleMode(input_, (shownMode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT |
                                             ENABLE_PROCESSED_INPUT) != 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff() {
        if (quietConsole == nullptr) return;
        SetConsoleMode(input_, shownMode);
        SetConsoleCtrlHandler(restoreEcho, FALSE);
        quietConsole = nullptr;
    }
    bool active() const { return active_; }

  private:
    HANDLE input_;
    bool active_ = false;
};

}  // namespace

bool readHiddenLine(const std::string& prompt, std::string& line) {
    // The console itself, even when standard input and output are redirected.
    const UniqueFileHandle input = openConsole(L"CONIN$");
    const UniqueFileHandle output = openConsole(L"CONOUT$");
    if (!input || !output) return false;
    ConsoleLine read = ConsoleLine::Unreadable;
    {
        const EchoOff echoOff(input.get());
        if (echoOff.active() && writeConsoleText(output.get(), prompt)) {
            read = readConsoleLine(input.get(), line);
        }
    }
    // Enter was not echoed either.
    (void)writeConsoleText(output.get(), "\r\n");
    // The run ends as Ctrl+C ends a console program, also where the console's
    // Ctrl+C reaches no handler (a process group that ignores it), which
    // would otherwise let the run go on without a password; nothing has been
    // written yet.
    if (read == ConsoleLine::Cancelled) ExitProcess(STATUS_CONTROL_C_EXIT);
    return read == ConsoleLine::Read;
}
