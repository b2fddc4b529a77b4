#include <filesystem>
#include <string>
#include <vector>

#include "platform/unique_handle_win32.h"
#include "window/e2e/e2e_test.h"

namespace {

using OperationChecksTest = E2eTest;

// Clicks the button and expects the error box with this text, instead of a
// save dialog; afterwards the window is back to its idle state.
void expectRefusal(const MorvaneApp& app, int button, const std::string& message) {
    app.click(button);
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box) << "no message box appeared";
    EXPECT_EQ(box->title, "错误");
    EXPECT_EQ(box->text, message);
    EXPECT_TRUE(box->hasIcon);
    ASSERT_TRUE(pressOk(*box));
    EXPECT_TRUE(pollFor([&] { return app.title() == "Morvane"; }));
    EXPECT_TRUE(pollFor([&] { return app.isEnabled(button); }));
}

TEST_F(OperationChecksTest, EncryptRefusesBadInputWithItsMessageAndWritesNothing) {
    const std::string input = folder_.file("plain.txt");
    writeFile(input, "data");
    const std::string aFolder = folder_.file("一个文件夹");
    std::filesystem::create_directory(fsPath(aFolder));
    const struct {
        const char* what;
        std::string path, password, confirm, message;
    } cases[] = {
        {"empty password", input, "", "", "请输入密码！"},
        {"confirm differs", input, "secret", "secret2", "对不起，两次密码不一致！"},
        {"confirm has a trailing blank", input, "secret", "secret ", "对不起，两次密码不一致！"},
        {"confirm differs in case", input, "secret", "Secret", "对不起，两次密码不一致！"},
        {"missing input", folder_.file("missing.txt"), "secret", "secret", "指定文件不存在！"},
        {"hint in the path box", "可直接拖拽文件到这里", "secret", "secret", "指定文件不存在！"},
        // Dropped or typed, a folder is no file.
        {"a folder", aFolder, "secret", "secret", "指定文件不存在！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MorvaneApp app;
        ASSERT_TRUE(app.isUp());
        ASSERT_TRUE(app.setText(ID_PATH_EDIT, c.path));
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, c.password, c.confirm));
        ASSERT_NO_FATAL_FAILURE(expectRefusal(app, ID_ENCRYPT_BUTTON, c.message));
        EXPECT_EQ(folder_.names(), (std::vector<std::string>{"plain.txt", "一个文件夹"}));
        EXPECT_TRUE(std::filesystem::is_empty(fsPath(aFolder)));
    }
}

// Another program holds the input open without sharing, as a spreadsheet's
// program holds the file it shows: the window says so before it asks where
// the output goes. Once the program lets go, the file encrypts as usual.
TEST_F(OperationChecksTest, EncryptReportsAnInputHeldByAnotherProgramBeforeTheSaveDialog) {
    const std::string input = folder_.file("表格.xlsx");
    writeFile(input, "cells");
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "secret", "secret"));
    {
        const UniqueFileHandle held(CreateFileW(fsPath(input).wstring().c_str(),
                                                GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        ASSERT_NO_FATAL_FAILURE(expectRefusal(app, ID_ENCRYPT_BUTTON, "读取指定文件失败！"));
        EXPECT_EQ(folder_.names(), std::vector<std::string>{"表格.xlsx"});
    }
    MessageBoxSeen box;
    ASSERT_NO_FATAL_FAILURE(
        runAcceptingSuggestion(app, ID_ENCRYPT_BUTTON, "已加密_表格.xlsx", box));
    EXPECT_EQ(box.title, "成功");
}

TEST_F(OperationChecksTest, DecryptWritesNothingOnBadInputOrACancelledDialog) {
    writeFile(folder_.file("plain.txt"), "not encrypted at all");
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    std::string encrypted;
    ASSERT_NO_FATAL_FAILURE(encryptBeside(app, folder_, "plain.txt", "right password", encrypted));
    std::string altered = readFile(encrypted);
    altered.back() ^= 0x01;
    writeFile(folder_.file("altered.txt"), altered);
    const std::string aFolder = folder_.file("一个文件夹");
    std::filesystem::create_directory(fsPath(aFolder));
    const std::vector<std::string> files = folder_.names();

    const struct {
        const char* what;
        std::string path, password, message;
    } cases[] = {
        {"wrong password", encrypted, "wrong password", "不正确的密码！"},
        {"password differs in case", encrypted, "Right password", "不正确的密码！"},
        {"empty password", encrypted, "", "请输入密码！"},
        {"altered data", folder_.file("altered.txt"), "right password", "文件已经被非法篡改！"},
        {"plain file", folder_.file("plain.txt"), "right password", "指定文件不是加密文件！"},
        {"missing file", folder_.file("missing.txt"), "right password", "打开指定加密文件失败！"},
        {"a folder", aFolder, "right password", "打开指定加密文件失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(app.setText(ID_PATH_EDIT, c.path));
        // Decryption reads no confirm text, so a differing one must not matter.
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, c.password, "something else"));
        ASSERT_NO_FATAL_FAILURE(expectRefusal(app, ID_DECRYPT_BUTTON, c.message));
        EXPECT_EQ(folder_.names(), files);
    }

    ASSERT_TRUE(app.setText(ID_PATH_EDIT, encrypted));
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "right password", ""));
    app.click(ID_DECRYPT_BUTTON);
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
    ASSERT_TRUE(dialog) << "the right password did not reach the save dialog";
    ASSERT_TRUE(dialog->cancel());
    // The operation has ended once the window is idle again. A box of its own
    // would keep it from ending until the box was closed: it would be up by
    // then, and nothing of the operation is left to show one later.
    std::optional<MessageBoxSeen> box;
    ASSERT_TRUE(pollFor([&] {
        box = messageBoxUp(app.processId());
        return box || (app.title() == "Morvane" && app.isEnabled(ID_DECRYPT_BUTTON));
    })) << "the operation did not end";
    EXPECT_FALSE(box) << "a cancelled dialog ends the operation silently, yet it said: "
                      << box->text;
    EXPECT_EQ(folder_.names(), files);
}

}  // namespace
