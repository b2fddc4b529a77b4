#include <string>

#include "window/e2e/e2e_test.h"
#include "window/e2e/remote_window.h"
#include "window/keyboard_input.h"

namespace {

using namespace std::string_literals;
using KeyboardOnlyTest = E2eTest;

bool waitForFocus(const MorvaneApp& app, int id) {
    return pollFor([&] { return app.focusedControl() == id; });
}

// Keys go to the window in front, so a key for a window that has just come
// up waits for it to be there.
bool waitInFront(HWND window) {
    return pollFor([&] { return GetForegroundWindow() == window; });
}

void pressKeyIn(HWND window, WORD key) {
    ASSERT_TRUE(waitInFront(window)) << "the window meant for the key is not in front";
    pressKey(key);
}

// Enter takes the name the save dialog suggests; Escape closes the message
// box that ends the operation.
void confirmSaveAndCloseMessage(const MorvaneApp& app, const std::string& suggestedName,
                                const std::string& message) {
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
    ASSERT_TRUE(dialog) << "no save dialog appeared";
    EXPECT_EQ(dialog->fileName(), suggestedName);
    ASSERT_NO_FATAL_FAILURE(pressKeyIn(dialog->window(), VK_RETURN));
    ASSERT_TRUE(pollFor([&] { return !IsWindow(dialog->window()); })) << "Enter left the dialog";
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box) << "no message box after the save dialog";
    EXPECT_EQ(box->text, message);
    ASSERT_NO_FATAL_FAILURE(pressKeyIn(box->window, VK_ESCAPE));
    ASSERT_TRUE(pollFor([&] { return !IsWindow(box->window); })) << "Escape left the box open";
}

TEST_F(KeyboardOnlyTest, TypedPasswordTabAndConfirmationEncryptAndDecryptByKeysAlone) {
    const std::string name = "键盘 plan.txt";
    const std::string input = folder_.file(name);
    const std::string original = "keys only\r\n键盘\0end"s;
    writeFile(input, original);
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    ASSERT_TRUE(waitForFocus(app, ID_PASSWORD_EDIT))
        << "focus at start on " << app.focusedControl().value_or(0);
    const std::string password = "密码 with Tab";
    ASSERT_TRUE(waitInFront(app.mainWindow()));
    typeText(password);
    pressKey(VK_TAB);
    typeText(password);
    // Neither may start, cancel or close anything: the Shift+Tabs after them
    // reach 加密 only if the keys still go to the window's controls.
    pressKey(VK_RETURN);
    pressKey(VK_ESCAPE);
    for (int step = 0; step < 5; ++step) pressKey(VK_TAB, true);
    ASSERT_TRUE(waitForFocus(app, ID_ENCRYPT_BUTTON))
        << "focus on " << app.focusedControl().value_or(0);
    EXPECT_EQ(app.text(ID_PASSWORD_EDIT), password);
    EXPECT_EQ(app.text(ID_CONFIRM_EDIT), password);

    pressKey(VK_SPACE);
    const std::string encrypted = folder_.file("已加密_" + name);
    ASSERT_NO_FATAL_FAILURE(
        confirmSaveAndCloseMessage(app, "已加密_" + name, "创建加密文件“" + encrypted + "”成功！"));
    EXPECT_EQ(app.text(ID_PATH_EDIT), encrypted);

    // The focus is back on 加密, so one Tab reaches 解密.
    ASSERT_TRUE(waitForFocus(app, ID_ENCRYPT_BUTTON))
        << "focus after the message box on " << app.focusedControl().value_or(0);
    ASSERT_NO_FATAL_FAILURE(pressKeyIn(app.mainWindow(), VK_TAB));
    ASSERT_TRUE(waitForFocus(app, ID_DECRYPT_BUTTON));
    pressKey(VK_SPACE);
    const std::string decrypted = folder_.file("已解密_" + name);
    ASSERT_NO_FATAL_FAILURE(
        confirmSaveAndCloseMessage(app, "已解密_" + name, "创建解密文件“" + decrypted + "”成功！"));
    EXPECT_TRUE(readFile(decrypted) == original) << "the decrypted bytes differ from the input";
    EXPECT_TRUE(waitForFocus(app, ID_DECRYPT_BUTTON));
}

}  // namespace
