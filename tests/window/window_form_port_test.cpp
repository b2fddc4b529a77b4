#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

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
    std::atomic<bool> done = false;
    std::string path, password, confirm, caption;
    bool onTop = true;
    std::thread worker([&] {
        port.setPathText("C:\\来自\\线程.txt");
        port.setPasswordText("密码 1");
        port.setConfirmText("密码 2");
        port.setRememberCaption("删除密码");
        port.setAlwaysOnTop(false);
        port.setTitle("正在加密");
        path = port.pathText();
        password = port.passwordText();
        confirm = port.confirmText();
        caption = port.rememberCaption();
        onTop = port.isAlwaysOnTop();
        done = true;
    });
    const bool finished = pumpUntil(main(), [&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(path, "C:\\来自\\线程.txt");
    EXPECT_EQ(password, "密码 1");
    EXPECT_EQ(confirm, "密码 2");
    EXPECT_EQ(caption, "删除密码");
    EXPECT_FALSE(onTop);
    EXPECT_EQ(textOf(ID_PATH_EDIT), path);
    EXPECT_EQ(textOf(ID_REMEMBER_BUTTON), caption);
    EXPECT_EQ(textOf(main()), "正在加密");
    EXPECT_FALSE(isTopMost());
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

}  // namespace
