#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"
#include "window/e2e/remote_window.h"

namespace {

using CloseDuringOperationTest = E2eTest;

// Sent rather than posted: the window answers only once its close handler
// has run, so the test sees at once whether the window went.
void sendClose(const MorvaneApp& app) {
    ASSERT_TRUE(sendTimed(app.mainWindow(), WM_CLOSE))
        << "the window did not answer its close; it must never wait for a worker";
}

void expectExitedByItself(const MorvaneApp& app) {
    ASSERT_TRUE(app.waitForExit()) << "the program did not end when the operation did";
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(app.process(), &code);
    EXPECT_EQ(code, 0u);
}

TEST_F(CloseDuringOperationTest, CloseWaitsForTheOpenSaveDialog) {
    const std::string input = folder_.file("input.txt");
    writeFile(input, "data");
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "secret", "secret"));
    app.click(ID_ENCRYPT_BUTTON);
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
    ASSERT_TRUE(dialog);

    ASSERT_NO_FATAL_FAILURE(sendClose(app));
    EXPECT_TRUE(IsWindow(app.mainWindow())) << "the window closed under a running operation";
    EXPECT_FALSE(app.hasExited());

    ASSERT_TRUE(dialog->cancel());
    ASSERT_NO_FATAL_FAILURE(expectExitedByItself(app));
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"input.txt"});
}

TEST_F(CloseDuringOperationTest, CloseWhileEncryptingLeavesAWholeFileBehind) {
    const std::string input = folder_.file("input.bin");
    const std::string original(40'000'000, '\x5a');
    writeFile(input, original);
    std::string encrypted = folder_.file("已加密_input.bin");
    {
        // At the standard cost, whose key derivation gives the close the
        // second it comes in.
        MorvaneApp app({input}, shippedMorvaneExePath());
        ASSERT_TRUE(app.isUp());
        // The close comes while the file is being written.
        ASSERT_NO_FATAL_FAILURE(startEncrypting(app));
        ASSERT_NO_FATAL_FAILURE(sendClose(app));
        EXPECT_TRUE(IsWindow(app.mainWindow())) << "the window closed under a running operation";

        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "创建加密文件“" + encrypted + "”成功！");
        ASSERT_TRUE(pressOk(*box));
        ASSERT_NO_FATAL_FAILURE(expectExitedByItself(app));
    }
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"input.bin", "已加密_input.bin"}));

    MorvaneApp app({encrypted});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(decryptBackAndCompare(app, "input.bin", "secret", original));
}

}  // namespace
