#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window/e2e/e2e_test.h"
#include "window/e2e/remote_window.h"

namespace {

using namespace std::chrono_literals;
using OneOperationAtATimeTest = E2eTest;

// Every way a second start could reach the window: a click on either button,
// and the buttons' notifications posted straight to the window, as clicks
// queued before the buttons were disabled would arrive.
void startAgainEveryWay(const MorvaneApp& app) {
    for (const int button : {ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON}) {
        app.click(button);
        app.postCommand(button);
    }
}

// A second operation would show a dialog of its own: a save dialog for
// another encryption, a refusal for decrypting a plain file. Waits long
// enough for either to come up, and returns the dialogs that are up then.
std::vector<HWND> dialogsAfterASettle(const MorvaneApp& app) {
    std::this_thread::sleep_for(1500ms);
    return dialogsOf(app.processId());
}

TEST_F(OneOperationAtATimeTest, StartsDuringAnEncryptionStartNothing) {
    const std::string input = folder_.file("big.bin");
    std::string original(40'000'000, '\0');
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 31 / 7);
    writeFile(input, original);
    const std::string encrypted = folder_.file("已加密_big.bin");

    // At the standard cost, whose key derivation gives the starts below the
    // second they come in.
    MorvaneApp app({input}, shippedMorvaneExePath());
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "secret", "secret"));
    // A double click: the second arrives before the first is handled.
    app.click(ID_ENCRYPT_BUTTON);
    app.click(ID_ENCRYPT_BUTTON);
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
    ASSERT_TRUE(dialog);
    startAgainEveryWay(app);
    EXPECT_EQ(dialogsAfterASettle(app).size(), 1u) << "a second operation started";

    ASSERT_TRUE(dialog->confirm());
    // The key derivation takes about a second: these come while the first
    // operation derives its key and writes.
    startAgainEveryWay(app);
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "创建加密文件“" + encrypted + "”成功！");
    ASSERT_TRUE(pressOk(*box));
    EXPECT_TRUE(dialogsAfterASettle(app).empty()) << "a second operation ran after the first";
    EXPECT_TRUE(waitForText(app, ID_PATH_EDIT, encrypted));
    EXPECT_TRUE(app.isEnabled(ID_ENCRYPT_BUTTON) && app.isEnabled(ID_DECRYPT_BUTTON));
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"big.bin", "已加密_big.bin"}));

    ASSERT_NO_FATAL_FAILURE(decryptBackAndCompare(app, "big.bin", "secret", original));
}

}  // namespace
