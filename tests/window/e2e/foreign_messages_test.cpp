#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"
#include "window/e2e/remote_window.h"
#include "window/window_messages.h"

namespace {

using ForeignMessagesTest = E2eTest;

// Any program on the desktop can send the main window its private messages,
// with anything in them. Sent from here, another process, in the middle of
// an encryption and posted as well as sent: the window runs nothing for
// them and takes none for the end of the operation, so that a close still
// asks whether to stop it; let go on, it completes.
TEST_F(ForeignMessagesTest, RunNothingAndDoNotEndAnOperation) {
    const std::string input = folder_.file("input.bin");
    const std::string original(40'000'000, '\x5a');
    writeFile(input, original);
    const std::string encrypted = folder_.file("已加密_input.bin");
    {
        MorvaneApp app({input});
        ASSERT_TRUE(app.isUp());
        ASSERT_NO_FATAL_FAILURE(startEncrypting(app));

        const HWND window = app.mainWindow();
        const auto bogus = static_cast<LPARAM>(0x4141414141414141);
        for (const UINT message : {PORT_CALL_MESSAGE, WORKER_DONE_MESSAGE}) {
            SCOPED_TRACE(message);
            EXPECT_TRUE(PostMessageW(window, message, 0, bogus));
            EXPECT_TRUE(sendTimed(window, message, 0, bogus)) << "the window did not answer";
        }
        EXPECT_TRUE(sendTimed(window, WM_CLOSE)) << "the window did not answer its close";
        EXPECT_TRUE(IsWindow(window)) << "the window closed under a running operation";
        const std::optional<MessageBoxSeen> question = waitForMessageBox(app.processId());
        ASSERT_TRUE(question) << "the close asked nothing";
        ASSERT_TRUE(hasButton(*question, IDNO));
        ASSERT_TRUE(pressButton(*question, IDNO));

        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box) << "the operation did not end with its message";
        EXPECT_EQ(box->text, "创建加密文件“" + encrypted + "”成功！");
        ASSERT_TRUE(pressOk(*box));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    }
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"input.bin", "已加密_input.bin"}));

    MorvaneApp app({encrypted});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(decryptBackAndCompare(app, "input.bin", "secret", original));
}

}  // namespace
