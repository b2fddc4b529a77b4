#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "built_path_win32.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"
#include "wait_limit.h"
#include "window/control_ids.h"
#include "window/e2e/file_dialog.h"
#include "window/e2e/message_box.h"
#include "window/e2e/morvane_app.h"
#include "window/e2e/stored_password.h"

// An encryption of a file, then the decryption of what it wrote, which the
// path box names once the encryption is done: the button of each step, the
// name its save dialog suggests and the start of its success message.
struct RoundTripStep {
    const char* what;
    int button;
    std::string targetName;
    std::string successText;
};

inline std::vector<RoundTripStep> roundTripSteps(const std::string& name) {
    return {
        {"encrypt", ID_ENCRYPT_BUTTON, "已加密_" + name, "创建加密文件“"},
        {"decrypt", ID_DECRYPT_BUTTON, "已解密_" + name, "创建解密文件“"},
    };
}

// The morvane.exe that ships, at the standard key-derivation cost. The tests
// start the tests' build of it (tests/programs/), at the cheapest, but for
// what only the program that ships shows.
inline std::string shippedMorvaneExePath() {
    return narrowName(builtWindowsPath(MORVANE_SHIPPED_EXE));
}

// Waits until the window is idle again after an operation: its buttons come
// back a moment after the box that ended it has closed, once its worker is
// done, and a click on one before then is lost.
[[nodiscard]] inline bool waitUntilIdle(const MorvaneApp& app) {
    return pollFor(
        [&] { return app.isEnabled(ID_ENCRYPT_BUTTON) && app.isEnabled(ID_DECRYPT_BUTTON); });
}

// Every test starts its own morvane.exe and works in its own temporary
// folder. All of them share one Wine prefix, so the remembered password that
// an earlier test may have left is cleared first.
class E2eTest : public ::testing::Test {
  protected:
    void SetUp() override { deleteStoredPasswordKey(); }

    // Closes the program the way its close button does and waits for it to end.
    static void closeAndWait(const MorvaneApp& app) {
        app.close();
        ASSERT_TRUE(app.waitForExit()) << "the program did not end after its window was closed";
    }

    static void typePasswords(const MorvaneApp& app, const std::string& password,
                              const std::string& confirm) {
        ASSERT_TRUE(app.setText(ID_PASSWORD_EDIT, password));
        ASSERT_TRUE(app.setText(ID_CONFIRM_EDIT, confirm));
    }

    // Clicks 加密 or 解密, checks the name the save dialog suggests and the
    // window's title meanwhile, accepts the name as it stands (so the output
    // lands in the folder the dialog offers) and returns the message box that
    // ends the operation.
    static void runAcceptingSuggestion(const MorvaneApp& app, int button,
                                       const std::string& suggestedName, MessageBoxSeen& result) {
        app.click(button);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        EXPECT_EQ(dialog->fileName(), suggestedName);
        // The filter offers the input's own extension, described by its pattern.
        const std::size_t dot = suggestedName.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : suggestedName.substr(dot);
        EXPECT_EQ(dialog->fileType(), "*" + extension);
        // Decryption has checked the whole file before it asks where to put it.
        EXPECT_EQ(app.title(), button == ID_DECRYPT_BUTTON ? "正在校验数据" : "Morvane");
        EXPECT_FALSE(app.isEnabled(ID_ENCRYPT_BUTTON) || app.isEnabled(ID_DECRYPT_BUTTON))
            << "a second operation could start";
        ASSERT_TRUE(dialog->confirm()) << "the save dialog did not close on OK";
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box) << "no message box after the save dialog";
        result = *box;
        ASSERT_TRUE(pressOk(*box)) << "the message box did not close on OK";
        ASSERT_TRUE(waitUntilIdle(app)) << "the window did not come back from the operation";
    }

    // Starts the encryption of the file that the window was started with,
    // under "secret", into the name its save dialog suggests, and returns
    // once the output's temporary file is there: while it is being written.
    void startEncrypting(const MorvaneApp& app) const {
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, "secret", "secret"));
        app.click(ID_ENCRYPT_BUTTON);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        ASSERT_TRUE(dialog->confirm()) << "the save dialog did not close on OK";
        ASSERT_TRUE(pollFor([&] { return folder_.names().size() > 1; }))
            << "no temporary file was made";
    }

    // Encrypts the file under the password through the window, into the
    // suggested 已加密_ file beside it, and returns that file's path.
    static void encryptBeside(const MorvaneApp& app, const TempFolder& folder,
                              const std::string& name, const std::string& password,
                              std::string& encrypted) {
        ASSERT_TRUE(app.setText(ID_PATH_EDIT, folder.file(name)));
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, password, password));
        MessageBoxSeen box;
        ASSERT_NO_FATAL_FAILURE(
            runAcceptingSuggestion(app, ID_ENCRYPT_BUTTON, "已加密_" + name, box));
        encrypted = folder.file("已加密_" + name);
        ASSERT_EQ(box.text, "创建加密文件“" + encrypted + "”成功！");
    }

    // Decrypts what the path box names, the 已加密_ file of `name` in the
    // test's folder, under the password into the 已解密_ file beside it that
    // the save dialog suggests, and expects there the original bytes.
    void decryptBackAndCompare(const MorvaneApp& app, const std::string& name,
                               const std::string& password, const std::string& original) const {
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, password, ""));
        MessageBoxSeen box;
        ASSERT_NO_FATAL_FAILURE(
            runAcceptingSuggestion(app, ID_DECRYPT_BUTTON, "已解密_" + name, box));
        EXPECT_EQ(box.title, "成功");
        EXPECT_TRUE(readFile(folder_.file("已解密_" + name)) == original)
            << "the decrypted bytes differ from the input";
    }

    TempFolder folder_;
};

// Waits until the control shows the text; for captions that a click changes.
inline bool waitForText(const MorvaneApp& app, int id, const std::string& text) {
    return pollFor([&] { return app.text(id) == text; });
}
