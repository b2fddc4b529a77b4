#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_handle_win32.h"

// The Windows path of morvane.exe as the program itself sees it.
[[nodiscard]] std::string morvaneExePath();

// One running morvane.exe, worked from outside like a user would: controls
// are found by their identifiers, texts set and read through window messages,
// buttons clicked. A program still running when this goes is terminated, so
// no test leaves a process behind for the next.
class MorvaneApp {
  public:
    // Starts the program (the built one, or a copy at this Windows path) with
    // these arguments, quoted so that the program's argument list holds
    // exactly them, and waits for its main window.
    explicit MorvaneApp(const std::vector<std::string>& arguments = {},
                        const std::string& program = morvaneExePath());
    // Takes over a program started by other means, such as a shell verb's
    // command line, and waits for its main window.
    explicit MorvaneApp(UniqueKernelHandle process);
    MorvaneApp(const MorvaneApp&) = delete;
    MorvaneApp& operator=(const MorvaneApp&) = delete;
    ~MorvaneApp();

    // False when the program did not start or showed no main window in time.
    [[nodiscard]] bool isUp() const { return main_ != nullptr; }
    DWORD processId() const { return processId_; }
    HANDLE process() const { return process_.get(); }
    HWND mainWindow() const { return main_; }
    HWND control(int id) const { return GetDlgItem(main_, id); }

    [[nodiscard]] std::optional<std::string> text(int id) const;
    [[nodiscard]] std::optional<std::string> title() const;
    [[nodiscard]] bool setText(int id, std::string_view text) const;
    // Posted, not sent: a click whose handler opens a modal box would block a
    // sender until the box is closed.
    void click(int id) const;
    // The button's notification posted straight to the main window, as a
    // click queued before the button was disabled would arrive.
    void postCommand(int id) const;
    [[nodiscard]] bool isChecked(int id) const;
    [[nodiscard]] bool isEnabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }
    [[nodiscard]] bool isTopMost() const;
    // The mask character of an edit box; 0 when it shows its text.
    [[nodiscard]] std::optional<wchar_t> passwordChar(int id) const;
    // The identifier of the control that has the keyboard focus in the
    // program; nothing when none of the main window's controls has it.
    [[nodiscard]] std::optional<int> focusedControl() const;

    // Asks the window to close, as its close button does.
    void close() const;
    // True once the process has ended by itself within the wait limit.
    [[nodiscard]] bool waitForExit() const;
    [[nodiscard]] bool hasExited() const;

  private:
    void waitForMainWindow();

    UniqueKernelHandle process_;
    DWORD processId_ = 0;
    HWND main_ = nullptr;
};
