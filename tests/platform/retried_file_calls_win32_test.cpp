#include "platform/retried_file_calls_win32.h"

#include <gtest/gtest.h>

#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"
#include "temp_folder.h"
#include "windows_files.h"

namespace {

using namespace std::chrono_literals;

// A rename over a file that another program has open for a moment goes
// through once it lets go; over one that it keeps open, the rename fails
// and says so, and both files are as they were.
TEST(RetriedFileCalls, ARenameOverAHeldFileWaitsOutABriefHoldButNotALongOne) {
    const struct {
        const char* what;
        std::chrono::milliseconds hold;
        bool renamed;
    } cases[] = {
        {"held for 300 ms", 300ms, true},
        {"held until it has failed", HeldFile::UNTIL_GONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = folder.file("target");
        const std::string renamed = folder.file(".morvane-1-0.tmp");
        writeFile(target, "old");
        writeFile(renamed, "new");
        UniqueFileHandle file(
            CreateFileW(widen(renamed).c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        const HeldFile held(target, c.hold);
        ASSERT_TRUE(held.opened());
        EXPECT_EQ(renameFile(file.get(), widen(target), true), c.renamed);
        file.reset();
        EXPECT_EQ(readFile(target), c.renamed ? "new" : "old");
        EXPECT_EQ(folder.names().size(), c.renamed ? 1u : 2u);
    }
}

}  // namespace
