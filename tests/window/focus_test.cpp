#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"
#include "window/control_ids.h"
#include "window/e2e/file_dialog.h"
#include "window/e2e/message_box.h"
#include "window/keyboard_input.h"
#include "window/main_window_test.h"

namespace {

constexpr char HINT_TEXT[] = "可直接拖拽文件到这里";

class FocusTest : public MainWindowTest {
  protected:
    HWND focused() const { return GetFocus(); }
    // The focused control's identifier for failure messages; 0 for the main
    // window itself, which holds the focus when no control does.
    int focusedId() const { return GetDlgCtrlID(focused()); }
    bool pumpUntilFocusOn(int id) const {
        return pumpUntil(main(), [&] { return focused() == control(id); });
    }
    // Presses the key and runs messages until the focus has moved.
    bool pressMovingFocus(WORD key, bool withShift = false) const {
        const HWND before = focused();
        pressKey(key, withShift);
        return pumpUntil(main(), [&] { return focused() != before; });
    }
    std::pair<DWORD, DWORD> selection(int id) const {
        DWORD start = 0, end = 0;
        SendMessageW(control(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // A click as the mouse gives it, near the box's left edge.
    void clickInside(int id) const {
        const LPARAM point = MAKELPARAM(3, 5);
        PostMessageW(control(id), WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(control(id), WM_LBUTTONUP, 0, point);
    }
    bool pumpUntilQuiet() const {
        return pumpUntil(main(), [] { return GetQueueStatus(QS_ALLINPUT) == 0; });
    }
};

TEST_F(FocusTest, StartsInThePasswordBoxWhenThePathBoxHoldsAPathElseInThePathBox) {
    const struct {
        std::vector<std::string> arguments;
        int focused;
    } cases[] = {
        {{}, ID_PATH_EDIT},
        {{""}, ID_PATH_EDIT},
        {{"D:\\docs\\plan.xls"}, ID_PASSWORD_EDIT},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        ASSERT_NO_FATAL_FAILURE(open(arguments));
        EXPECT_EQ(focused(), control(expected)) << "focus on " << focusedId();
    }
}

TEST_F(FocusTest, TabAndShiftTabGoRoundTheControlsInOrderWithoutTypingIntoTheBoxes) {
    const std::vector<int> order = {
        ID_PATH_EDIT,    ID_BROWSE_BUTTON, ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON, ID_ON_TOP_CHECK,
        ID_ABOUT_BUTTON, ID_PASSWORD_EDIT, ID_CONFIRM_EDIT,   ID_SHOW_CHECK,     ID_REMEMBER_BUTTON,
    };
    SetWindowTextW(control(ID_PASSWORD_EDIT), L"密码");
    SetWindowTextW(control(ID_CONFIRM_EDIT), L"confirm");
    SetFocus(control(ID_PATH_EDIT));
    // Once round forwards and once backwards, back to the path box each time.
    for (std::size_t step = 1; step <= order.size(); ++step) {
        ASSERT_TRUE(pressMovingFocus(VK_TAB)) << "Tab left the focus on " << focusedId();
        EXPECT_EQ(focusedId(), order[step % order.size()]) << "after Tab number " << step;
    }
    for (std::size_t step = 1; step <= order.size(); ++step) {
        ASSERT_TRUE(pressMovingFocus(VK_TAB, true))
            << "Shift+Tab left the focus on " << focusedId();
        EXPECT_EQ(focusedId(), order[order.size() - step]) << "after Shift+Tab number " << step;
    }
    EXPECT_EQ(textOf(ID_PATH_EDIT), HINT_TEXT);
    EXPECT_EQ(textOf(ID_PASSWORD_EDIT), "密码");
    EXPECT_EQ(textOf(ID_CONFIRM_EDIT), "confirm");
}

// Typing into the path box replaces the hint, however the box got the
// focus; a real path is the user's text and keeps the caret where clicked.
TEST_F(FocusTest, HintIsSelectedWholeWhenThePathBoxGetsTheFocus) {
    const DWORD hintLength = static_cast<DWORD>(widen(HINT_TEXT).size());
    ASSERT_TRUE(pumpUntilQuiet());
    EXPECT_EQ(selection(ID_PATH_EDIT), std::make_pair(DWORD{0}, hintLength)) << "at start";

    SetFocus(control(ID_PASSWORD_EDIT));
    clickInside(ID_PATH_EDIT);
    ASSERT_TRUE(pumpUntilQuiet());
    ASSERT_EQ(focused(), control(ID_PATH_EDIT));
    EXPECT_EQ(selection(ID_PATH_EDIT), std::make_pair(DWORD{0}, hintLength)) << "on a click";
    typeText("C:\\新的.txt");
    EXPECT_TRUE(pumpUntil(main(), [&] { return textOf(ID_PATH_EDIT) == "C:\\新的.txt"; }))
        << textOf(ID_PATH_EDIT);

    SetFocus(control(ID_PASSWORD_EDIT));
    clickInside(ID_PATH_EDIT);
    ASSERT_TRUE(pumpUntilQuiet());
    const auto [start, end] = selection(ID_PATH_EDIT);
    EXPECT_EQ(start, end) << "a real path was selected on a click";
}

// Where the activation goes while the window is away, and how it comes back.
struct AwayCase {
    const char* away;
    int focused;
    // Runs on the test's thread and takes the activation away.
    std::function<void()> leave;
    // Runs on a helper thread meanwhile and brings it back: true when it
    // found and closed what took it.
    std::function<bool()> comeBack;
};

bool closeMessageBox() {
    const std::optional<MessageBoxSeen> box = waitForMessageBox(GetCurrentProcessId());
    return box && pressOk(*box);
}

bool cancelFileDialog() {
    const std::optional<FileDialog> dialog = FileDialog::waitFor(GetCurrentProcessId());
    return dialog && dialog->cancel();
}

TEST_F(FocusTest, FocusComesBackWhenTheWindowIsActivatedAgain) {
    TempFolder folder;
    const std::string input = folder.file("input.txt");
    writeFile(input, "data");
    const auto press = [] { pressKey(VK_SPACE); };
    HWND other = nullptr;
    const AwayCase cases[] = {
        // Refused at once for the empty password.
        {"加密's message box", ID_ENCRYPT_BUTTON, press, closeMessageBox},
        {"解密's message box", ID_DECRYPT_BUTTON, press, closeMessageBox},
        {"加密's save dialog", ID_ENCRYPT_BUTTON,
         [&] {
             SetWindowTextW(control(ID_PATH_EDIT), widen(input).c_str());
             SetWindowTextW(control(ID_PASSWORD_EDIT), L"pw");
             SetWindowTextW(control(ID_CONFIRM_EDIT), L"pw");
             press();
         },
         cancelFileDialog},
        {"选择's open dialog", ID_BROWSE_BUTTON, press, cancelFileDialog},
        {"the About box", ID_ABOUT_BUTTON, press, closeMessageBox},
        {"another window", ID_CONFIRM_EDIT,
         [&] {
             other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400,
                                     400, 200, 100, nullptr, nullptr, nullptr, nullptr);
             SetForegroundWindow(other);
             ASSERT_EQ(GetActiveWindow(), other);
             SetForegroundWindow(main());
         },
         [] { return true; }},
    };
    for (const AwayCase& away : cases) {
        SCOPED_TRACE(away.away);
        ASSERT_NO_FATAL_FAILURE(open({}));
        SetFocus(control(away.focused));
        std::atomic<bool> cameBack = false;
        std::atomic<bool> closed = false;
        std::thread helper([&] {
            closed = away.comeBack();
            cameBack = true;
        });
        away.leave();
        EXPECT_TRUE(pumpUntil(main(),
                              [&] {
                                  return cameBack && focused() == control(away.focused) &&
                                         IsWindowEnabled(control(ID_ENCRYPT_BUTTON));
                              }))
            << "focus on " << focusedId();
        helper.join();
        EXPECT_TRUE(closed);
    }
    DestroyWindow(other);
}

}  // namespace
