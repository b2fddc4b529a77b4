#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "window/control_ids.h"
#include "window/main_window_test.h"
#include "window/message_box_answer.h"

namespace {

using BehaviourTest = MainWindowTest;

struct StartCase {
    std::vector<std::string> arguments;
    const char* pathText;
};

TEST_F(BehaviourTest, FirstNonEmptyArgumentGoesIntoThePathBox) {
    const StartCase cases[] = {
        {{}, "可直接拖拽文件到这里"},
        {{""}, "可直接拖拽文件到这里"},
        {{"", "D:\\docs\\plan.xls"}, "可直接拖拽文件到这里"},
        {{"D:\\docs\\计划.xls"}, "D:\\docs\\计划.xls"},
        {{"D:\\docs\\plan.xls", "D:\\other.txt"}, "D:\\docs\\plan.xls"},
    };
    for (const StartCase& start : cases) {
        SCOPED_TRACE(start.pathText);
        ASSERT_NO_FATAL_FAILURE(open(start.arguments));
        EXPECT_EQ(textOf(ID_PATH_EDIT), start.pathText);
    }
}

TEST_F(BehaviourTest, ShowPasswordRevealsBothBoxesAndMasksThemAgain) {
    SetWindowTextW(control(ID_PASSWORD_EDIT), L"秘密 pass");
    SetWindowTextW(control(ID_CONFIRM_EDIT), L"other");
    for (const bool shown : {true, false, true, false}) {
        click(ID_SHOW_CHECK);
        EXPECT_EQ(isChecked(ID_SHOW_CHECK), shown);
        for (const int id : {ID_PASSWORD_EDIT, ID_CONFIRM_EDIT}) {
            EXPECT_EQ(SendMessageW(control(id), EM_GETPASSWORDCHAR, 0, 0), shown ? 0 : L'*');
        }
        EXPECT_EQ(textOf(ID_PASSWORD_EDIT), "秘密 pass");
        EXPECT_EQ(textOf(ID_CONFIRM_EDIT), "other");
    }
}

TEST_F(BehaviourTest, OnTopFollowsTheBoxAndMessageBoxesKeepTheChoice) {
    // 关于 shows a box through notify, which lowers the window while it is open.
    MessageBoxAnswer whileOn(main());
    click(ID_ABOUT_BUTTON);
    const std::optional<SeenMessageBox> first = whileOn.seen();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->ownerOnTop);
    EXPECT_TRUE(isTopMost());

    click(ID_ON_TOP_CHECK);
    EXPECT_FALSE(isChecked(ID_ON_TOP_CHECK));
    EXPECT_FALSE(isTopMost());
    MessageBoxAnswer whileOff(main());
    click(ID_ABOUT_BUTTON);
    const std::optional<SeenMessageBox> second = whileOff.seen();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->ownerOnTop);
    EXPECT_FALSE(isTopMost());

    click(ID_ON_TOP_CHECK);
    EXPECT_TRUE(isChecked(ID_ON_TOP_CHECK));
    EXPECT_TRUE(isTopMost());
}

TEST_F(BehaviourTest, AboutBoxShowsTheEighteenLinesUnderItsTitle) {
    const std::string expected =
        "简介：\r\n"
        "\r\n"
        "本软件可对任何文件进行加密和解密，具有操作方便，加密迅速等特点。\r\n"
        "测试加密191M的电影只要20秒。软件支持拖放文件，可快速选择要加密的文件。\r\n"
        "文件加密后，必须用本软件解密才可正常使用。\r\n"
        "本软件适合少量及小量文件的加密，批量及大量文件建议使用隐藏类加密工具。\r\n"
        "\r\n"
        "用法：\r\n"
        "\r\n"
        "可直接拖拽文件到窗口上，\r\n"
        "也可以拖拽文件到软件的图标上启动软件，\r\n"
        "软件会自动获取文件的路径。\r\n"
        "\r\n"
        "联系方式：\r\n"
        "\r\n"
        "Mail:" MORVANE_CONTACT_MAIL
        "\r\n"
        "Home:" MORVANE_CONTACT_HOME
        "\r\n"
        "From:" MORVANE_CONTACT_SOURCE;
    MessageBoxAnswer answer(main());
    click(ID_ABOUT_BUTTON);
    const std::optional<SeenMessageBox> box = answer.seen();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Morvane 最终版");
    EXPECT_EQ(box->text, expected);
}

// A drop as the shell delivers it: a DROPFILES block with the wide paths,
// each NUL-terminated, and one more NUL.
HGLOBAL dropOf(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths) list += path + L'\0';
    list += L'\0';
    const std::size_t bytes = list.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), bytes);
    GlobalUnlock(memory);
    return memory;
}

TEST_F(BehaviourTest, DroppedFileGoesIntoThePathBoxAndOfSeveralTheFirst) {
    EXPECT_NE(GetWindowLongPtrW(main(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    // The window procedure releases the block, as a drop's receiver must.
    SendMessageW(main(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(dropOf({L"C:\\文件\\第一.txt", L"C:\\second.bin"})), 0);
    EXPECT_EQ(textOf(ID_PATH_EDIT), "C:\\文件\\第一.txt");
    SendMessageW(main(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({L"C:\\only.doc"})), 0);
    EXPECT_EQ(textOf(ID_PATH_EDIT), "C:\\only.doc");
}

}  // namespace
