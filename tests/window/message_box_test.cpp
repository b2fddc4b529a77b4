#include "window/message_box.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "window/always_on_top.h"
#include "window/main_window_test.h"
#include "window/message_box_answer.h"

namespace {

using MessageBoxTest = MainWindowTest;

// An always-on-top window would hide its own box behind itself: it is
// lowered while the box is open and on top again after; a window that is
// not on top is left so.
TEST_F(MessageBoxTest, LowersAnOnTopOwnerWhileTheBoxIsOpenAndRestoresItAfter) {
    for (const bool onTop : {true, false, true}) {
        SCOPED_TRACE(onTop ? "on top" : "not on top");
        setAlwaysOnTop(main(), onTop);
        ASSERT_EQ(isTopMost(), onTop);
        MessageBoxAnswer answer(main());
        showMessageBox(main(), "指定文件不存在！", MessageKind::Error, "错误");
        const std::optional<SeenMessageBox> box = answer.seen();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "错误");
        EXPECT_EQ(box->text, "指定文件不存在！");
        EXPECT_FALSE(box->ownerOnTop);
        EXPECT_EQ(isTopMost(), onTop);
    }
}

}  // namespace
