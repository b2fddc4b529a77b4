#include "platform/retried_file_calls_win32.h"

#include <gtest/gtest.h>

#include "platform/wide_text_win32.h"
#include "temp_folder.h"
#include "windows_files.h"

namespace {

using namespace std::chrono_literals;

// A temporary file that another program has open for a moment is removed
// once it lets go; one that it keeps open stays, and the removal says so.
TEST(RetriedFileCalls, ARemovalWaitsOutABriefHoldButNotALongOne) {
    const struct {
        const char* what;
        std::chrono::milliseconds hold;
        bool removed;
    } cases[] = {
        {"held for 300 ms", 300ms, true},
        {"held until it has failed", HeldFile::UNTIL_GONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string file = folder.file(".morvane-1-0.tmp");
        writeFile(file, "written");
        const HeldFile held(file, c.hold);
        ASSERT_TRUE(held.opened());
        EXPECT_EQ(removeFile(widen(file)), c.removed);
        EXPECT_EQ(folder.names().empty(), c.removed);
    }
}

}  // namespace
