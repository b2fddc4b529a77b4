#include <gtest/gtest.h>
#include <windows.h>

#include "window/dpi.h"
#include "window/main_window_test.h"

namespace {

// The side of an icon's colour image; 0 for no icon.
int iconSide(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

struct IconsAtDpi {
    int dpi;
    int large;  // the title bar's at Alt+Tab and the taskbar's
    int small;  // the title bar's
};

using WindowIconsTest = MainWindowTest;

// Moved to a monitor of another scale, or with the scale changed, the
// window shows icons made for the new DPI, not the ones it started with
// stretched.
TEST_F(WindowIconsTest, TheWindowsIconsAreMadeAgainAtEachNewDpi) {
    const auto icon = [&](WPARAM which) {
        return reinterpret_cast<HICON>(SendMessageW(main(), WM_GETICON, which, 0));
    };
    const int startDpi = windowDpi(main());
    EXPECT_EQ(iconSide(icon(ICON_BIG)), MulDiv(32, startDpi, 96));
    EXPECT_EQ(iconSide(icon(ICON_SMALL)), MulDiv(16, startDpi, 96));

    const IconsAtDpi cases[] = {
        {120, 40, 20},
        {144, 48, 24},
        {192, 64, 32},
        {96, 32, 16},
    };
    for (const IconsAtDpi& expected : cases) {
        SCOPED_TRACE(expected.dpi);
        RECT frame{};
        GetWindowRect(main(), &frame);
        frame.right = frame.left + MulDiv(282, expected.dpi, 96);
        frame.bottom = frame.top + MulDiv(171, expected.dpi, 96);
        SendMessageW(main(), WM_DPICHANGED, MAKEWPARAM(expected.dpi, expected.dpi),
                     reinterpret_cast<LPARAM>(&frame));
        EXPECT_EQ(iconSide(icon(ICON_BIG)), expected.large);
        EXPECT_EQ(iconSide(icon(ICON_SMALL)), expected.small);
    }
}

}  // namespace
