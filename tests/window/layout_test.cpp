#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "window/control_ids.h"
#include "window/main_window_test.h"

namespace {

struct ExpectedControl {
    int id;
    const wchar_t* className;
    RECT place;  // in the main window's client area at 96 DPI
    const char* text;
};

constexpr RECT box(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// The group box's seven controls are designed relative to its origin (8, 53).
const ExpectedControl CONTROL_DESIGNS[] = {
    {ID_PATH_EDIT, L"Edit", box(8, 8, 260, 20), "可直接拖拽文件到这里"},
    {ID_BROWSE_BUTTON, L"Button", box(8, 32, 50, 20), "选择"},
    {ID_ENCRYPT_BUTTON, L"Button", box(60, 32, 50, 20), "加密"},
    {ID_DECRYPT_BUTTON, L"Button", box(113, 32, 50, 20), "解密"},
    {ID_ON_TOP_CHECK, L"Button", box(166, 32, 50, 20), "置顶"},
    {ID_ABOUT_BUTTON, L"Button", box(219, 32, 50, 20), "关于"},
    {ID_PASSWORD_GROUP, L"Button", box(8, 53, 262, 79), ""},
    {ID_PASSWORD_LABEL, L"Static", box(8 + 7, 53 + 21, 32, 16), "密码："},
    {ID_PASSWORD_EDIT, L"Edit", box(8 + 40, 53 + 19, 144, 20), ""},
    {ID_SHOW_CHECK, L"Button", box(8 + 191, 53 + 18, 68, 24), "查看密码"},
    {ID_CONFIRM_LABEL, L"Static", box(8 + 8, 53 + 49, 32, 16), "确认："},
    {ID_CONFIRM_EDIT, L"Edit", box(8 + 40, 53 + 46, 144, 20), ""},
    {ID_REMEMBER_BUTTON, L"Button", box(8 + 192, 53 + 46, 64, 20), "记住密码"},
};

LONG_PTR styleOf(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

std::wstring faceOf(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font, sizeof(description), &description);
    return description.lfFaceName;
}

using LayoutTest = MainWindowTest;

TEST_F(LayoutTest, WindowHasItsTitleSizeAndPlaceAndStartsOnTop) {
    EXPECT_EQ(textOf(main()), "Morvane");
    RECT frame{};
    GetWindowRect(main(), &frame);
    EXPECT_EQ(frame.right - frame.left, 282);
    EXPECT_EQ(frame.bottom - frame.top, 171);
    EXPECT_EQ(frame.left, 50);
    EXPECT_EQ(frame.top, 50);
    EXPECT_TRUE(isTopMost());
}

TEST_F(LayoutTest, EveryControlHasItsPlaceKindAndStartUpText) {
    for (const ExpectedControl& expected : CONTROL_DESIGNS) {
        SCOPED_TRACE(expected.id);
        const HWND window = control(expected.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetParent(window), main()) << "all controls are the main window's children";
        wchar_t className[32] = {};
        GetClassNameW(window, className, static_cast<int>(std::size(className)));
        EXPECT_EQ(_wcsicmp(className, expected.className), 0) << narrow(className);
        RECT place{};
        GetWindowRect(window, &place);
        MapWindowPoints(nullptr, main(), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, expected.place.left);
        EXPECT_EQ(place.top, expected.place.top);
        EXPECT_EQ(place.right, expected.place.right);
        EXPECT_EQ(place.bottom, expected.place.bottom);
        EXPECT_EQ(textOf(window), expected.text);
    }
}

TEST_F(LayoutTest, ControlsUseTheSystemMessageFont) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    for (const ExpectedControl& expected : CONTROL_DESIGNS) {
        SCOPED_TRACE(expected.id);
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(control(expected.id), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(faceOf(font), metrics.lfMessageFont.lfFaceName);
    }
}

// Moving to a 144-DPI monitor: the window takes the size Windows suggests,
// and the controls and their font grow by half.
TEST_F(LayoutTest, DpiChangeScalesTheLayoutAndTheFont) {
    const auto fontHeight = [&] {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(ID_PATH_EDIT), WM_GETFONT, 0, 0)),
                   sizeof(font), &font);
        return std::abs(font.lfHeight);
    };
    const LONG heightAt96 = fontHeight();
    RECT suggested = {75, 75, 75 + 423, 75 + 257};
    SendMessageW(main(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

    RECT frame{};
    GetWindowRect(main(), &frame);
    EXPECT_EQ(frame.left, 75);
    EXPECT_EQ(frame.right - frame.left, 423);
    EXPECT_EQ(frame.bottom - frame.top, 257);
    for (const ExpectedControl& expected : CONTROL_DESIGNS) {
        SCOPED_TRACE(expected.id);
        RECT place{};
        GetWindowRect(control(expected.id), &place);
        MapWindowPoints(nullptr, main(), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, MulDiv(expected.place.left, 144, 96));
        EXPECT_EQ(place.top, MulDiv(expected.place.top, 144, 96));
        EXPECT_EQ(place.right, MulDiv(expected.place.right, 144, 96));
        EXPECT_EQ(place.bottom, MulDiv(expected.place.bottom, 144, 96));
    }
    EXPECT_EQ(fontHeight(), MulDiv(heightAt96, 144, 96));
}

TEST_F(LayoutTest, StartsWithMaskedEmptyPasswordsOnTopPressedAndShowPasswordClear) {
    EXPECT_EQ(styleOf(control(ID_PATH_EDIT)) & ES_PASSWORD, 0);
    for (const int id : {ID_PASSWORD_EDIT, ID_CONFIRM_EDIT}) {
        SCOPED_TRACE(id);
        EXPECT_NE(styleOf(control(id)) & ES_PASSWORD, 0);
        EXPECT_EQ(SendMessageW(control(id), EM_GETPASSWORDCHAR, 0, 0), L'*');
    }
    const LONG_PTR onTop = styleOf(control(ID_ON_TOP_CHECK));
    EXPECT_EQ(onTop & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_NE(onTop & BS_PUSHLIKE, 0);
    EXPECT_EQ(onTop & BS_CENTER, BS_CENTER);
    EXPECT_TRUE(isChecked(ID_ON_TOP_CHECK));

    EXPECT_EQ(styleOf(control(ID_SHOW_CHECK)) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_FALSE(isChecked(ID_SHOW_CHECK));
    EXPECT_EQ(styleOf(control(ID_PASSWORD_GROUP)) & BS_TYPEMASK, BS_GROUPBOX);
}

}  // namespace
