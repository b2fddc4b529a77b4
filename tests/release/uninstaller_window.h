#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/unique_handle_win32.h"

// The uninstaller run as a user runs it from the installed-programs entry,
// its pages worked from outside. NSIS's uninstaller copies itself away and
// runs the copy, whose window this finds among the processes of the run.
// Whatever of the run still goes when this goes is ended.
class UninstallerWindow {
  public:
    UninstallerWindow();
    ~UninstallerWindow();
    UninstallerWindow(const UninstallerWindow&) = delete;
    UninstallerWindow& operator=(const UninstallerWindow&) = delete;

    // False when the uninstaller showed no window in time.
    [[nodiscard]] bool isUp() const { return window_ != nullptr; }

    // Clicks the page's 下一步 or 卸载 button.
    void next() const;
    // The check box on the current page with this caption, once it is there.
    [[nodiscard]] std::optional<HWND> waitForCheckBox(const std::string& caption) const;
    [[nodiscard]] static std::optional<bool> isChecked(HWND box);
    static void click(HWND button);
    // Waits for the uninstall to be done, closes the window as the user
    // does, and waits for the run to end; true when all of that happened.
    [[nodiscard]] bool finish() const;

  private:
    bool runHasEnded() const;

    UniqueKernelHandle job_;
    HWND window_ = nullptr;
};
