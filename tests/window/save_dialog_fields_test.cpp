#include <gtest/gtest.h>

#include <string>

#include "window/save_dialog.h"

namespace {

using namespace std::string_literals;

struct FieldsCase {
    SaveDialogPreset preset;
    std::wstring filter;
    std::wstring initialDirectory;
    std::wstring defaultExtension;
    std::wstring fileName;
};

TEST(SaveDialogFieldsTest, PresetBecomesTheDialogsFields) {
    const FieldsCase cases[] = {
        {{"*.doc|*.doc", "D:\\docs", "*.doc", "已解密_report.doc"},
         L"*.doc\0*.doc\0\0"s,
         L"D:\\docs",
         L"doc",
         L"已解密_report.doc"},
        // No extension: a lone "*" must not become a typed name's extension.
        {{"*|*", "D:\\docs", "*", "已加密_README"},
         L"*\0*\0\0"s,
         L"D:\\docs",
         L"",
         L"已加密_README"},
        // A path ending in a dot has the extension ".".
        {{"*.|*.", "C:\\a", "*.", "已加密_x."}, L"*.\0*.\0\0"s, L"C:\\a", L"", L"已加密_x."},
        {{"*.tar|*.tar|*.gz|*.gz", "C:\\a\\b", "*.tar", "x.tar"},
         L"*.tar\0*.tar\0*.gz\0*.gz\0\0"s,
         L"C:\\a\\b",
         L"tar",
         L"x.tar"},
        // C:\a.txt's folder part is "C:", which alone would mean the drive's
        // current directory.
        {{"*.txt|*.txt", "C:", "*.txt", "已加密_a.txt"},
         L"*.txt\0*.txt\0\0"s,
         L"C:\\",
         L"txt",
         L"已加密_a.txt"},
        // A path without a folder: the dialog chooses its own.
        {{"*.txt|*.txt", "", "*.txt", "已加密_a.txt"},
         L"*.txt\0*.txt\0\0"s,
         L"",
         L"txt",
         L"已加密_a.txt"},
    };
    for (const FieldsCase& expected : cases) {
        SCOPED_TRACE(expected.preset.filter + " " + expected.preset.initialDirectory);
        const SaveDialogFields fields = saveDialogFields(expected.preset);
        EXPECT_EQ(fields.filter, expected.filter);
        EXPECT_EQ(fields.initialDirectory, expected.initialDirectory);
        EXPECT_EQ(fields.defaultExtension, expected.defaultExtension);
        EXPECT_EQ(fields.fileName, expected.fileName);
    }
}

}  // namespace
