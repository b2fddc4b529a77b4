#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "window/control_ids.h"
#include "window/main_window_test.h"
#include "window/message_box_answer.h"

namespace {

// With the password box empty, an operation stops at its first check with a
// message box: it is running exactly while that box is open.
class OperationLockTest : public MainWindowTest {
  protected:
    bool operationButtonsEnabled() const {
        return IsWindowEnabled(control(ID_ENCRYPT_BUTTON)) &&
               IsWindowEnabled(control(ID_DECRYPT_BUTTON));
    }
    bool operationButtonsDisabled() const {
        return !IsWindowEnabled(control(ID_ENCRYPT_BUTTON)) &&
               !IsWindowEnabled(control(ID_DECRYPT_BUTTON));
    }
};

TEST_F(OperationLockTest, EncryptAndDecryptAreDisabledWhileAnOperationRuns) {
    for (const int button : {ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON}) {
        SCOPED_TRACE(button);
        std::atomic<bool> disabledWhileOpen = false;
        MessageBoxAnswer answer(main(), [&] { disabledWhileOpen = operationButtonsDisabled(); });
        click(button);
        EXPECT_TRUE(pumpUntil(main(), [&] { return operationButtonsEnabled(); }));
        const std::optional<SeenMessageBox> box = answer.seen();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "请输入密码！");
        EXPECT_TRUE(disabledWhileOpen);
    }
}

// The operation's box disables the window, whose X then cannot be clicked:
// a close that comes all the same asks nothing over the box, and is not
// kept for when the box is gone.
TEST_F(OperationLockTest, ClosingWhileTheOperationsBoxIsOpenIsLeftToTheBox) {
    const HWND window = main();
    std::atomic<bool> aliveAfterClose = false;
    MessageBoxAnswer answer(window, [&] {
        SendMessageW(window, WM_CLOSE, 0, 0);
        aliveAfterClose = IsWindow(window) != FALSE;
    });
    click(ID_ENCRYPT_BUTTON);
    EXPECT_TRUE(pumpUntil(window, [&] { return operationButtonsEnabled(); }));
    const std::optional<SeenMessageBox> box = answer.seen();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "请输入密码！");
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(window_->handle(), window);
}

TEST_F(OperationLockTest, ClosingWithoutAnOperationClosesAtOnce) {
    const HWND window = main();
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
