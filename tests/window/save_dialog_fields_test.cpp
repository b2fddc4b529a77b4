#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "operations/path_parts.h"
#include "platform/wide_text_win32.h"
#include "window/file_name_buffer.h"
#include "window/save_dialog.h"

namespace {

using namespace std::string_literals;

// A list of NUL-terminated texts, up to and with the empty text that ends it.
std::wstring textList(const wchar_t* list) {
    if (list == nullptr) return {};
    std::wstring texts;
    for (; *list != L'\0'; list += wcslen(list) + 1) texts += std::wstring(list) + L'\0';
    return texts + L'\0';
}

std::wstring textOf(const wchar_t* text) {
    return text == nullptr ? std::wstring() : std::wstring(text);
}

struct FieldsCase {
    std::string input;
    const std::string& targetPrefix;
    std::wstring filter;
    std::wstring defaultExtension;
    std::wstring fileBuffer;
};

// The preset for an input, as the dialog is handed it. The filter is one
// entry whose description is its pattern. The file-name buffer holds the
// full path and the initial directory is left out: Windows 7 and later look
// at an initial directory before the buffer, and pass over one equal to the
// first they were given for the folder the user last saved in. The buffer's
// folder they take on every use.
TEST(SaveDialogFieldsTest, PresetBecomesTheDialogsFields) {
    const FieldsCase cases[] = {
        {"D:\\docs\\已加密_report.doc", DECRYPTED_PREFIX, L"*.doc\0*.doc\0\0"s, L"doc",
         L"D:\\docs\\已解密_report.doc"},
        // No extension: a lone "*" must not become a typed name's extension.
        {"D:\\docs\\README", ENCRYPTED_PREFIX, L"*\0*\0\0"s, L"", L"D:\\docs\\已加密_README"},
        // A path ending in a dot has the extension ".".
        {"C:\\a\\x.", ENCRYPTED_PREFIX, L"*.\0*.\0\0"s, L"", L"C:\\a\\已加密_x."},
        {"C:\\a\\b\\x.tar", ENCRYPTED_PREFIX, L"*.tar\0*.tar\0\0"s, L"tar",
         L"C:\\a\\b\\已加密_x.tar"},
        // The drive's root, not the drive's current directory.
        {"C:\\a.txt", ENCRYPTED_PREFIX, L"*.txt\0*.txt\0\0"s, L"txt", L"C:\\已加密_a.txt"},
        // A network share's folder, and one written with forward slashes.
        {"\\\\server\\share\\a.txt", ENCRYPTED_PREFIX, L"*.txt\0*.txt\0\0"s, L"txt",
         L"\\\\server\\share\\已加密_a.txt"},
        {"C:/docs/a.txt", ENCRYPTED_PREFIX, L"*.txt\0*.txt\0\0"s, L"txt", L"C:/docs/已加密_a.txt"},
        // A folder of 300 characters is handed over whole.
        {"D:\\" + std::string(297, 'd') + "\\a.txt", ENCRYPTED_PREFIX, L"*.txt\0*.txt\0\0"s, L"txt",
         L"D:\\" + std::wstring(297, L'd') + L"\\已加密_a.txt"},
        // A path without a folder: the dialog chooses its own.
        {"a.txt", ENCRYPTED_PREFIX, L"*.txt\0*.txt\0\0"s, L"txt", L"已加密_a.txt"},
    };
    for (const FieldsCase& expected : cases) {
        SCOPED_TRACE(expected.input);
        const SaveDialogRequest request(nullptr, savePreset(expected.input, expected.targetPrefix));
        const OPENFILENAMEW& dialog = request.dialog();
        EXPECT_EQ(textList(dialog.lpstrFilter), expected.filter);
        EXPECT_EQ(dialog.lpstrInitialDir, nullptr) << narrow(textOf(dialog.lpstrInitialDir));
        EXPECT_EQ(textOf(dialog.lpstrDefExt), expected.defaultExtension);
        ASSERT_NE(dialog.lpstrFile, nullptr);
        EXPECT_EQ(std::wstring(dialog.lpstrFile), expected.fileBuffer);
        // Room for the longest path the user may pick instead.
        EXPECT_EQ(dialog.nMaxFile, FILE_NAME_BUFFER_LENGTH);
        constexpr DWORD ASKED = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
        EXPECT_EQ(dialog.Flags & ASKED, ASKED);
    }
}

}  // namespace
