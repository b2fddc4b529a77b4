#include <algorithm>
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

// Returns once the window has handled every message posted to it before:
// a selection posted to the path box after them, which its thread takes
// from the queue in the order they came, has been made.
[[nodiscard]] bool handledWhatWasPosted(const MorvaneApp& app) {
    const HWND pathBox = app.control(ID_PATH_EDIT);
    if (!sendTimed(pathBox, EM_SETSEL, 0, 0)) return false;
    PostMessageW(pathBox, EM_SETSEL, 0, 1);
    // Without pointers, the answer holds the selection's start and end.
    return pollFor([&] { return sendTimed(pathBox, EM_GETSEL) == MAKELRESULT(0, 1); });
}

// A second operation would show a dialog of its own: a save dialog for
// another encryption, a refusal for decrypting a plain file. Once the
// window has handled the starts, its worker would be on its way to that
// dialog, the path that the first operation took to its save dialog in
// `firstDialog`: three times that, and never less than a second and a half,
// is enough for it on this machine as busy as it is now. Returns the
// dialogs that are up then.
std::vector<HWND> dialogsOnceSettled(const MorvaneApp& app,
                                     std::chrono::steady_clock::duration firstDialog) {
    EXPECT_TRUE(handledWhatWasPosted(app)) << "the window did not take its messages";
    std::this_thread::sleep_for(
        std::max<std::chrono::steady_clock::duration>(3 * firstDialog, 1500ms));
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
    const auto clicked = std::chrono::steady_clock::now();
    app.click(ID_ENCRYPT_BUTTON);
    app.click(ID_ENCRYPT_BUTTON);
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
    ASSERT_TRUE(dialog);
    const auto firstDialog = std::chrono::steady_clock::now() - clicked;
    startAgainEveryWay(app);
    EXPECT_EQ(dialogsOnceSettled(app, firstDialog).size(), 1u) << "a second operation started";

    ASSERT_TRUE(dialog->confirm());
    // The key derivation takes about a second: these come while the first
    // operation derives its key and writes.
    startAgainEveryWay(app);
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "创建加密文件“" + encrypted + "”成功！");
    ASSERT_TRUE(pressOk(*box));
    ASSERT_TRUE(waitUntilIdle(app)) << "the window did not come back from the operation";
    EXPECT_TRUE(waitForText(app, ID_PATH_EDIT, encrypted));
    EXPECT_TRUE(dialogsOnceSettled(app, firstDialog).empty())
        << "a second operation ran after the first";
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"big.bin", "已加密_big.bin"}));

    ASSERT_NO_FATAL_FAILURE(decryptBackAndCompare(app, "big.bin", "secret", original));
}

}  // namespace
