#include "platform/folder_of.h"

#include <gtest/gtest.h>

namespace {

struct FolderCase {
    std::string path;
    std::string folder;
};

void expectFolders(const std::vector<FolderCase>& cases) {
    for (const FolderCase& c : cases) EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
}

TEST(FolderOf, KeepsTheFolderAsThePathSpellsItWithItsSeparator) {
    expectFolders({
        {"/home/ann/plan.xls", "/home/ann/"},
        {"/a.txt", "/"},
        {"docs/plan.xls", "docs/"},
        {"/docs/", "/docs/"},
        {"/docs//plan", "/docs//"},
        {"/docs/已加密_报告 最终.doc", "/docs/"},
        // A bare name is in no folder of its own spelling: the current one.
        {"plan.tar.gz", ""},
        {"", ""},
    });
}

#ifdef _WIN32
TEST(FolderOf, TakesBothSlashesOnWindows) {
    expectFolders({
        {"D:\\docs\\plan.xls", "D:\\docs\\"},
        // The drive's root, not its current folder.
        {"C:\\a.txt", "C:\\"},
        {"C:\\a\\b/c.txt", "C:\\a\\b/"},
        {"D:/docs\\plan.xls", "D:/docs\\"},
        {"\\\\server\\share\\plan.xls", "\\\\server\\share\\"},
        {"\\\\?\\C:\\long\\plan.xls", "\\\\?\\C:\\long\\"},
    });
}
#else
TEST(FolderOf, TakesOnlyTheForwardSlashOnPosix) {
    expectFolders({
        {"a\\b.txt", ""},
        {"/docs/a\\b.txt", "/docs/"},
    });
}
#endif

}  // namespace
