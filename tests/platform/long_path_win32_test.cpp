// The form in which the file layer hands a path to Windows. Wine takes long
// paths in any form, so only this shows that Windows gets the one it needs.
#include "platform/long_path_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/wide_text_win32.h"

namespace {

// Folders of 50 characters each, with their separators.
std::wstring folders(int count) {
    std::wstring path;
    for (int i = 0; i < count; ++i)
        path += std::wstring(49, static_cast<wchar_t>(L'a' + i)) + L'\\';
    return path;
}

std::wstring currentDirectory() {
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    if (directory.ends_with(L'\\')) directory.pop_back();
    return directory;
}

TEST(FileApiPath, LongPathsTakeTheExtendedFormResolvedAsWindowsWould) {
    const std::wstring deep = folders(6);  // 300 characters
    const std::wstring relative = deep + L"file.txt";
    const struct {
        const char* what;
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {"short absolute path", L"C:\\docs\\plan.xls", L"C:\\docs\\plan.xls"},
        {"short relative path", L"plan.xls", L"plan.xls"},
        {"259 characters", L"C:\\" + folders(5) + std::wstring(6, L'x'),
         L"C:\\" + folders(5) + std::wstring(6, L'x')},
        {"260 characters", L"C:\\" + folders(5) + std::wstring(7, L'x'),
         L"\\\\?\\C:\\" + folders(5) + std::wstring(7, L'x')},
        {"long path", L"D:\\" + deep + L"plan.xls", L"\\\\?\\D:\\" + deep + L"plan.xls"},
        {"forward slashes and doubled separators", L"D:/" + deep + L"//plan.xls",
         L"\\\\?\\D:\\" + deep + L"plan.xls"},
        {". and ..", L"D:\\" + deep + L".\\gone\\..\\plan.xls",
         L"\\\\?\\D:\\" + deep + L"plan.xls"},
        {".. above the root stays there", L"D:\\..\\..\\" + deep + L"plan.xls",
         L"\\\\?\\D:\\" + deep + L"plan.xls"},
        {"trailing dots and spaces of the last name", L"D:\\" + deep + L"plan.xls. .",
         L"\\\\?\\D:\\" + deep + L"plan.xls"},
        {"network path", L"\\\\server\\share\\" + deep + L"plan.xls",
         L"\\\\?\\UNC\\server\\share\\" + deep + L"plan.xls"},
        {"network path, .. at the share", L"//server/share/../" + deep + L"plan.xls",
         L"\\\\?\\UNC\\server\\share\\" + deep + L"plan.xls"},
        {"already extended", L"\\\\?\\D:\\" + deep + L"..\\plan.xls",
         L"\\\\?\\D:\\" + deep + L"..\\plan.xls"},
        {"rooted without a drive", L"\\" + deep + L"plan.xls", L"\\" + deep + L"plan.xls"},
        {"relative to a drive's current folder", L"D:" + deep + L"plan.xls",
         L"D:" + deep + L"plan.xls"},
        {"relative to the current folder", relative,
         L"\\\\?\\" + currentDirectory() + L"\\" + relative},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(narrow(fileApiPath(c.path)), narrow(c.expected));
    }
}

}  // namespace
