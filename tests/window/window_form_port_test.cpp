#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "operations/notify.h"
#include "window/control_ids.h"
#include "window/main_window_test.h"
#include "window/message_box_answer.h"

namespace {

using WindowFormPortTest = MainWindowTest;

// A worker's calls must reach the controls while this (the UI) thread runs
// its message loop, and their results must come back to the worker.
TEST_F(WindowFormPortTest, CarriesAWorkersCallsToTheControls) {
    FormPort& port = window_->port();
    SetWindowTextW(control(ID_PASSWORD_EDIT), L"密码 1");
    SetWindowTextW(control(ID_CONFIRM_EDIT), L"密码 2");
    std::atomic<bool> done = false;
    std::string path, password, confirm;
    std::thread worker([&] {
        port.setPathText("C:\\来自\\线程.txt");
        port.setTitle("正在加密");
        path = port.pathText();
        password = port.passwordText();
        confirm = port.confirmText();
        done = true;
    });
    const bool finished = pumpUntil(main(), [&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(path, "C:\\来自\\线程.txt");
    EXPECT_EQ(password, "密码 1");
    EXPECT_EQ(confirm, "密码 2");
    EXPECT_EQ(textOf(ID_PATH_EDIT), path);
    EXPECT_EQ(textOf(main()), "正在加密");
}

TEST_F(WindowFormPortTest, AWorkersMessageBoxBelongsToTheUiThreadAndBlocksTheWorker) {
    FormPort& port = window_->port();
    std::atomic<bool> done = false;
    std::atomic<bool> doneWhileOpen = true;
    MessageBoxAnswer answer(main(), [&] { doneWhileOpen = done.load(); });
    std::thread worker([&] {
        notify(port, "指定文件不存在！", MessageKind::Error);
        done = true;
    });
    const bool finished = pumpUntil(main(), [&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    const std::optional<SeenMessageBox> box = answer.seen();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->thread, GetCurrentThreadId());
    EXPECT_EQ(box->title, "错误");
    EXPECT_EQ(box->text, "指定文件不存在！");
    EXPECT_FALSE(doneWhileOpen);
    EXPECT_FALSE(box->ownerOnTop);
    EXPECT_TRUE(isTopMost());
}

std::vector<Progress::State> statesOf(const std::vector<Progress>& shown) {
    std::vector<Progress::State> states;
    for (const Progress& progress : shown) states.push_back(progress.state);
    return states;
}

TEST_F(WindowFormPortTest, AWorkersProgressGoesToTheTaskbarOnTheUiThread) {
    FormPort& port = window_->port();
    std::atomic<bool> done = false;
    std::thread worker([&] {
        port.showProgress({Progress::State::Unknown, 0, 0});
        port.showProgress({Progress::State::Partial, 5, 10});
        port.showProgress({Progress::State::None, 0, 0});
        done = true;
    });
    const bool finished = pumpUntil(main(), [&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(statesOf(taskbar_.shown),
              (std::vector<Progress::State>{Progress::State::Unknown, Progress::State::Partial,
                                            Progress::State::None}));
    EXPECT_EQ(taskbar_.shown[1].done, 5u);
    EXPECT_EQ(taskbar_.shown[1].total, 10u);
    for (const DWORD thread : taskbar_.threads) EXPECT_EQ(thread, GetCurrentThreadId());
}

// A decryption that fails at its first step: the taskbar shows work, then
// the failure while the message says it, then nothing; the pointer is the
// working-in-background one over the window while the operation runs.
TEST_F(WindowFormPortTest, AnOperationShowsItsProgressAndTheWorkingCursor) {
    const HWND window = main();
    SetWindowTextW(control(ID_PATH_EDIT), L"C:\\no such file.enc");
    SetWindowTextW(control(ID_PASSWORD_EDIT), L"secret");
    // The cursor that the window's own WM_SETCURSOR handling chooses, read
    // in the same call on its thread: between two calls the modal loop of the
    // open message box may answer the pointer's WM_SETCURSOR with its own.
    WindowFormPort& port = window_->port();
    const auto cursorSet = [window, &port] {
        HCURSOR cursor = nullptr;
        port.onUiThread([&] {
            SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            cursor = GetCursor();
        });
        return cursor;
    };
    std::vector<Progress::State> whileOpen;
    HCURSOR cursorWhileOpen = nullptr;
    MessageBoxAnswer answer(window, [&] {
        port.onUiThread([&] { whileOpen = statesOf(taskbar_.shown); });
        cursorWhileOpen = cursorSet();
    });
    click(ID_DECRYPT_BUTTON);
    EXPECT_TRUE(
        pumpUntil(window, [&] { return IsWindowEnabled(control(ID_DECRYPT_BUTTON)) != FALSE; }));
    ASSERT_TRUE(answer.seen());
    EXPECT_EQ(answer.seen()->text, "打开指定加密文件失败！");
    EXPECT_EQ(whileOpen,
              (std::vector<Progress::State>{Progress::State::Unknown, Progress::State::Failed}));
    EXPECT_EQ(statesOf(taskbar_.shown),
              (std::vector<Progress::State>{Progress::State::Unknown, Progress::State::Failed,
                                            Progress::State::None}));
    EXPECT_EQ(cursorWhileOpen, LoadCursorW(nullptr, IDC_APPSTARTING));
    EXPECT_NE(cursorSet(), LoadCursorW(nullptr, IDC_APPSTARTING));
}

// Notes every dialog that opens on this thread, a message box by its title,
// and answers it at once, a box with OK and a save dialog with Cancel: the
// test's thread, which runs them, is then never held up by one.
class DialogsAnswered {
  public:
    DialogsAnswered() {
        answering_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, &onHook, nullptr, GetCurrentThreadId());
    }
    ~DialogsAnswered() {
        UnhookWindowsHookEx(hook_);
        answering_ = nullptr;
    }
    DialogsAnswered(const DialogsAnswered&) = delete;
    DialogsAnswered& operator=(const DialogsAnswered&) = delete;

    std::vector<std::string> seen;

  private:
    static LRESULT CALLBACK onHook(int code, WPARAM wParam, LPARAM lParam) {
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        if (code == HCBT_ACTIVATE && GetClassNameW(window, name, 16) > 0 &&
            std::wstring(name) == L"#32770" && answering_->answered_.insert(window).second) {
            const bool messageBox = GetDlgItem(window, 0xFFFF) != nullptr;
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            answering_->seen.push_back(messageBox ? "box " + narrow(title) : "dialog");
            PostMessageW(window, WM_COMMAND, messageBox ? IDOK : IDCANCEL, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline DialogsAnswered* answering_ = nullptr;
    HHOOK hook_ = nullptr;
    std::set<HWND> answered_;
};

// Stopped by the answer to the window's question, an operation opens no
// save dialog, but its message box shows: only an operation that ended
// before the stop reaches one. Stopped by the session's end, it shows
// neither.
TEST_F(WindowFormPortTest, AStoppedOperationOpensNoDialogAndShowsABoxOnlyIfAnswered) {
    const struct {
        const char* what;
        bool sessionEnds;
        std::vector<std::string> seen;
    } cases[] = {
        {"answered Yes", false, {"box 成功"}},
        {"the session ends", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open({});
        WindowFormPort& port = window_->port();
        port.holdWhileAsking();
        if (c.sessionEnds) {
            port.stopOperations();
        } else {
            port.answered(true);
        }
        DialogsAnswered dialogs;
        std::atomic<bool> done = false;
        std::optional<SaveChoice> choice;
        std::thread worker([&] {
            choice = port.runSaveDialog({"C:\\", "已加密_a.txt", ".txt"});
            notify(port, "创建加密文件“C:\\已加密_a.txt”成功！", MessageKind::Success);
            done = true;
        });
        const bool finished = pumpUntil(main(), [&] { return done.load(); });
        worker.join();
        ASSERT_TRUE(finished);
        EXPECT_FALSE(choice);
        EXPECT_EQ(dialogs.seen, c.seen);
    }
}

}  // namespace
