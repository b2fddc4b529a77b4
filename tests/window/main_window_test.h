#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "password_memory/text_cipher.h"
#include "platform/dpapi_protection_win32.h"
#include "platform/registry_win32.h"
#include "platform/wide_text_win32.h"
#include "window/main_window.h"
#include "window/message_pump.h"
#include "window/taskbar_progress.h"

// Takes what the window would show on its taskbar button, and on which thread.
class RecordedTaskbar final : public TaskbarProgress {
  public:
    void show(HWND, const Progress& progress) override {
        shown.push_back(progress);
        threads.push_back(GetCurrentThreadId());
    }
    std::vector<Progress> shown;
    std::vector<DWORD> threads;
};

// The real main window in the test's own process, on the test's thread, with
// the real registry and DPAPI of the test's Wine prefix, shown and activated
// as the program's own window is at its start.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { open({}); }
    void TearDown() override {
        window_.reset();
        drainMessages();
    }

    void open(const std::vector<std::string>& arguments) {
        window_.reset();
        drainMessages();
        window_ = std::make_unique<MainWindow>(cipher_, registry_, protection_, taskbar_);
        ASSERT_TRUE(window_->create(SW_SHOWNORMAL, arguments));
    }

    HWND main() const { return window_->handle(); }
    HWND control(int id) const { return GetDlgItem(main(), id); }

    static std::string textOf(HWND window) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return narrow(text);
    }
    std::string textOf(int id) const { return textOf(control(id)); }

    bool isTopMost() const { return (GetWindowLongPtrW(main(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    bool isChecked(int id) const {
        return SendMessageW(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // As a user's click: the button's own state changes, then its handler runs.
    void click(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }

    TextCipher cipher_;
    WindowsRegistry registry_;
    DpapiProtection protection_;
    RecordedTaskbar taskbar_;
    std::unique_ptr<MainWindow> window_;
};
