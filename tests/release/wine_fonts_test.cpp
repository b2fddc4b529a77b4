// The Wine prefix that scripts/wine-run makes (for the tests and for
// scripts/run) has the fonts screenshots need: Wine's own, whose Marlett draws
// the caption buttons, and a Chinese font behind the one that edit boxes fall
// back to for Han text.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool fontFamilyInstalled(HDC dc, const wchar_t* family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

TEST(WineFontsTest, CaptionButtonGlyphsAndHanFallbackAreThere) {
    const HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(fontFamilyInstalled(dc, L"Marlett"));
    EXPECT_TRUE(fontFamilyInstalled(dc, L"Tahoma"));

    LOGFONTW simSun{};
    simSun.lfHeight = -12;
    simSun.lfCharSet = DEFAULT_CHARSET;
    wcscpy(simSun.lfFaceName, L"SimSun");
    const HFONT font = CreateFontIndirectW(&simSun);
    const HGDIOBJ before = SelectObject(dc, font);
    WORD glyphs[2] = {};
    ASSERT_EQ(GetGlyphIndicesW(dc, L"加密", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 2u);
    EXPECT_NE(glyphs[0], 0xFFFF);
    EXPECT_NE(glyphs[1], 0xFFFF);
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace
