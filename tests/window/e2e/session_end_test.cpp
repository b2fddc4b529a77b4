#include <filesystem>
#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"
#include "window/e2e/remote_window.h"

namespace {

using SessionEndTest = E2eTest;

// Large enough that sealing it at the standard cost outlasts the test's
// messages many times over; sparse, so that it costs no disk.
constexpr std::uintmax_t LARGE_INPUT = std::uintmax_t{4} << 30;

// Windows may end the process at any moment once its WM_ENDSESSION has been
// answered: by then an operation at work has stopped and taken its
// temporary file away, quietly, and the program ends by itself.
TEST_F(SessionEndTest, StopsTheOperationAndLeavesNothingBehind) {
    const std::string input = folder_.file("input.bin");
    writeFile(input, "");
    std::filesystem::resize_file(fsPath(input), LARGE_INPUT);
    MorvaneApp app({input});
    ASSERT_TRUE(app.isUp());
    // The temporary file is made before the key is derived: the whole
    // sealing is still ahead.
    ASSERT_NO_FATAL_FAILURE(startEncrypting(app));
    ASSERT_EQ(folder_.names().size(), 2u);

    const HWND window = app.mainWindow();
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                    static_cast<UINT>(waitLimit().count()), &answer));
    EXPECT_NE(answer, 0u) << "the window refused the end of the session";
    // Answered once the operation has stopped.
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL,
                                    static_cast<UINT>(waitLimit().count()), &answer))
        << "the window did not answer the end of the session";
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"input.bin"});
    EXPECT_EQ(dialogsOf(app.processId()), std::vector<HWND>{}) << "a message box is waiting";
    ASSERT_TRUE(app.waitForExit()) << "the program did not end with the session";
}

// Another program may refuse the end of the session that Windows asked
// about: then WM_ENDSESSION says it does not end after all, and nothing is
// stopped. The window stays, and its operation goes on to its end.
TEST_F(SessionEndTest, AnEndThatDoesNotComeLeavesTheWindowAndItsOperation) {
    const std::string input = folder_.file("input.bin");
    writeFile(input, std::string(40'000'000, '\x5a'));
    // At the standard cost, whose key derivation keeps the operation at work
    // while the messages come.
    MorvaneApp app({input}, shippedMorvaneExePath());
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(startEncrypting(app));

    const HWND window = app.mainWindow();
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                    static_cast<UINT>(waitLimit().count()), &answer));
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, FALSE, 0, SMTO_NORMAL,
                                    static_cast<UINT>(waitLimit().count()), &answer))
        << "the window did not answer that the session goes on";
    ASSERT_TRUE(IsWindow(window)) << "the window closed though the session goes on";

    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box) << "the operation did not go on to its end";
    EXPECT_EQ(box->text, "创建加密文件“" + folder_.file("已加密_input.bin") + "”成功！");
    ASSERT_TRUE(pressOk(*box));
    ASSERT_TRUE(waitUntilIdle(app)) << "the window did not come back from the operation";
    EXPECT_FALSE(app.hasExited());
    ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
}

}  // namespace
