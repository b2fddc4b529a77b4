#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"
#include "window/e2e/remote_window.h"
#include "window/stop_question.h"

namespace {

// Sparse, so that they cost no disk to read. Sealing the large one outlasts
// the test's messages many times over; the other is sealed within seconds,
// but is still being sealed when the close comes.
constexpr std::uintmax_t LARGE_INPUT = std::uintmax_t{16} << 30;
constexpr std::uintmax_t MEDIUM_INPUT = std::uintmax_t{1} << 30;

class CloseDuringOperationTest : public E2eTest {
  protected:
    // The input of that size in the test's folder, and the window started
    // with it, which is encrypting it into 已加密_input.bin beside it.
    void startEncryptingInput(std::uintmax_t size) {
        writeFile(input_, "");
        std::filesystem::resize_file(fsPath(input_), size);
        app_.emplace(std::vector<std::string>{input_});
        ASSERT_TRUE(app_->isUp());
        ASSERT_NO_FATAL_FAILURE(startEncrypting(*app_));
    }

    // Closes the window as its X does while the operation works, and returns
    // the question it asks.
    void closeAndSeeTheQuestion(MessageBoxSeen& question) const {
        ASSERT_NO_FATAL_FAILURE(sendClose());
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app_->processId());
        ASSERT_TRUE(box) << "closing during the operation asked nothing";
        question = *box;
        EXPECT_EQ(question.title, "确认");
        EXPECT_EQ(question.text, STOP_QUESTION);
        EXPECT_TRUE(question.hasIcon);
        EXPECT_TRUE(hasButton(question, IDYES) && hasButton(question, IDNO));
        EXPECT_FALSE(hasButton(question, IDOK));
        // Never hidden behind the always-on-top window.
        EXPECT_FALSE(app_->isTopMost());
        EXPECT_TRUE(IsWindow(app_->mainWindow())) << "the window closed under a running operation";
    }

    // Sent rather than posted: the window answers at once, before the user
    // does, as it must never wait for anything while a worker runs.
    void sendClose() const {
        ASSERT_TRUE(sendTimed(app_->mainWindow(), WM_CLOSE))
            << "the window did not answer its close";
    }

    void expectExitedByItself() const {
        ASSERT_TRUE(app_->waitForExit()) << "the program did not end";
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(app_->process(), &code);
        EXPECT_EQ(code, 0u);
    }

    void expectSuccessBox() const {
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app_->processId());
        ASSERT_TRUE(box) << "the operation did not end with its message";
        EXPECT_EQ(box->text, "创建加密文件“" + output_ + "”成功！");
        ASSERT_TRUE(pressOk(*box));
    }

    const std::string input_ = folder_.file("input.bin");
    const std::string output_ = folder_.file("已加密_input.bin");
    std::optional<MorvaneApp> app_;
};

// Yes stops the encryption at once: its temporary file goes, no output is
// made, no box is shown, and the program ends. A second close while the
// question is open asks nothing more.
TEST_F(CloseDuringOperationTest, YesStopsTheOperationLeavesNothingAndCloses) {
    ASSERT_NO_FATAL_FAILURE(startEncryptingInput(LARGE_INPUT));
    MessageBoxSeen question;
    ASSERT_NO_FATAL_FAILURE(closeAndSeeTheQuestion(question));
    ASSERT_NO_FATAL_FAILURE(sendClose());
    EXPECT_EQ(dialogsOf(app_->processId()), std::vector<HWND>{question.window}) << "asked twice";
    EXPECT_EQ(folder_.names().size(), 2u) << "the operation did not go on meanwhile";

    ASSERT_TRUE(pressButton(question, IDYES));
    // A box left to answer would keep the program from ending.
    ASSERT_NO_FATAL_FAILURE(expectExitedByItself());
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"input.bin"});
}

// No lets the encryption go on: it ends with its success box, and the
// window stays, to be closed at once now that nothing runs.
TEST_F(CloseDuringOperationTest, NoLetsTheOperationEndAsUsualAndKeepsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startEncryptingInput(MEDIUM_INPUT));
    MessageBoxSeen question;
    ASSERT_NO_FATAL_FAILURE(closeAndSeeTheQuestion(question));
    ASSERT_TRUE(pressButton(question, IDNO));
    EXPECT_TRUE(pollFor([&] { return app_->isTopMost(); }));

    ASSERT_NO_FATAL_FAILURE(expectSuccessBox());
    // The buttons come back as the window learns of the operation's end; a
    // message sent then is answered once it has done all it does for it.
    EXPECT_TRUE(pollFor([&] { return app_->isEnabled(ID_ENCRYPT_BUTTON); }));
    EXPECT_TRUE(sendTimed(app_->mainWindow(), WM_NULL) && IsWindow(app_->mainWindow()))
        << "the window closed after the answer No";
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"input.bin", "已加密_input.bin"}));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(*app_));
}

// The encryption may end while the question is open: its box waits for the
// answer, so that none opens over the question, and a Yes that comes too
// late to stop anything shows it before the window closes.
TEST_F(CloseDuringOperationTest, AnOperationThatEndsWhileAskedShowsItsEndAfterTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(startEncryptingInput(MEDIUM_INPUT));
    MessageBoxSeen question;
    ASSERT_NO_FATAL_FAILURE(closeAndSeeTheQuestion(question));
    ASSERT_TRUE(pollFor([&] {
        return folder_.names() == std::vector<std::string>{"input.bin", "已加密_input.bin"};
    })) << "the operation did not end while the question was open";
    EXPECT_EQ(dialogsOf(app_->processId()), std::vector<HWND>{question.window});

    ASSERT_TRUE(pressButton(question, IDYES));
    ASSERT_NO_FATAL_FAILURE(expectSuccessBox());
    ASSERT_NO_FATAL_FAILURE(expectExitedByItself());
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"input.bin", "已加密_input.bin"}));
}

// While the operation's save dialog is open, the window is disabled and its
// X cannot be clicked: a close sent all the same asks nothing, and is not
// kept for later either. The dialog is the one to answer.
TEST_F(CloseDuringOperationTest, ACloseWhileTheSaveDialogIsOpenIsLeftToTheDialog) {
    writeFile(input_, "data");
    app_.emplace(std::vector<std::string>{input_});
    ASSERT_TRUE(app_->isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(*app_, "secret", "secret"));
    app_->click(ID_ENCRYPT_BUTTON);
    const std::optional<FileDialog> dialog = FileDialog::waitFor(app_->processId());
    ASSERT_TRUE(dialog);

    ASSERT_NO_FATAL_FAILURE(sendClose());
    EXPECT_EQ(dialogsOf(app_->processId()), std::vector<HWND>{dialog->window()});
    ASSERT_TRUE(dialog->cancel());
    EXPECT_TRUE(pollFor([&] { return app_->isEnabled(ID_ENCRYPT_BUTTON); }));
    EXPECT_TRUE(sendTimed(app_->mainWindow(), WM_NULL) && IsWindow(app_->mainWindow()))
        << "the close was carried out once the operation ended";
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"input.bin"});
    ASSERT_NO_FATAL_FAILURE(closeAndWait(*app_));
}

// The session may end while the question is open: the operation stops as
// it does at any session's end, or has ended, its box waiting for the
// answer; either way nothing more is shown, the question goes with the
// window, and the program ends.
TEST_F(CloseDuringOperationTest, TheSessionEndingWhileAskedShowsNothingMore) {
    const struct {
        const char* what;
        std::uintmax_t size;
        bool endedBefore;
        std::vector<std::string> left;
    } cases[] = {
        {"still encrypting", LARGE_INPUT, false, {"input.bin"}},
        {"ended, its box waiting", MEDIUM_INPUT, true, {"input.bin", "已加密_input.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(fsPath(output_));
        ASSERT_NO_FATAL_FAILURE(startEncryptingInput(c.size));
        MessageBoxSeen question;
        ASSERT_NO_FATAL_FAILURE(closeAndSeeTheQuestion(question));
        if (c.endedBefore) {
            ASSERT_TRUE(pollFor([&] { return folder_.names() == c.left; }));
        }

        const HWND window = app_->mainWindow();
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                        static_cast<UINT>(waitLimit().count()), &answer));
        EXPECT_NE(answer, 0u) << "the window refused the end of the session";
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL,
                                        static_cast<UINT>(waitLimit().count()), &answer))
            << "the window did not answer the end of the session";
        EXPECT_EQ(folder_.names(), c.left);
        EXPECT_EQ(dialogsOf(app_->processId()), std::vector<HWND>{}) << "a box is waiting";
        ASSERT_NO_FATAL_FAILURE(expectExitedByItself());
    }
}

}  // namespace
