#include "platform/retried_file_calls_win32.h"

#include <gtest/gtest.h>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"
#include "windows_files.h"

namespace {

// A rename over a file that another program has open for a moment goes
// through once it lets go; over one that it keeps open, the rename fails
// and says so, and both files are as they were.
TEST(RetriedFileCalls, ARenameOverAHeldFileWaitsOutABriefHoldButNotALongOne) {
    for (const HoldCase& c : HOLDS) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = folder.file("target");
        const std::string renamed = folder.file(".morvane-1-0.tmp");
        writeFile(target, "old");
        writeFile(renamed, "new");
        UniqueFileHandle file(
            CreateFileW(widen(renamed).c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        const UniqueFileHandle place(
            CreateFileW(widen(folder.file("")).c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(place);
        const HeldFile held(target, c.hold);
        ASSERT_TRUE(held.opened());
        EXPECT_EQ(renameFile(file.get(), place.get(), L"target", true), c.outlasted);
        file.reset();
        EXPECT_EQ(readFile(target), c.outlasted ? "new" : "old");
        EXPECT_EQ(folder.names().size(), c.outlasted ? 1u : 2u);
    }
}

}  // namespace
