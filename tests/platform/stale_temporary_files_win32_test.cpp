#include "platform/stale_temporary_files_win32.h"

#include <gtest/gtest.h>

namespace {

// What the sweep saw through the handle of a file that the folder lists
// under a name of ours, against the folder: only the very file listed, a
// plain one of this user's, may go. Wine shows neither a link opened
// itself (it opens what a link leads to) nor another user's file, so the
// decision is given here what Windows would show.
TEST(StaleTemporaryFilesWin32, OnlyThePlainFileListedUnderTheNameIsTheLeftOver) {
    const SweptFolderName folder{L"\\Users\\me\\Documents\\", 7};
    const std::wstring name = L".morvane-8-0.tmp";
    const OpenedLeftOver listed{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
                                L"\\Users\\me\\Documents\\.morvane-8-0.tmp", 7, true};
    const auto with = [&](auto change) {
        OpenedLeftOver file = listed;
        change(file);
        return file;
    };
    const struct {
        const char* what;
        OpenedLeftOver file;
        bool leftOver;
    } cases[] = {
        {"the file listed", listed, true},
        {"the same, its folder's name in another case",
         with([](OpenedLeftOver& f) { f.onVolume = L"\\users\\ME\\documents\\.MORVANE-8-0.tmp"; }),
         true},
        {"a link, opened itself",
         with([](OpenedLeftOver& f) { f.attributes |= FILE_ATTRIBUTE_REPARSE_POINT; }), false},
        {"a folder", with([](OpenedLeftOver& f) { f.attributes = FILE_ATTRIBUTE_DIRECTORY; }),
         false},
        {"a file of the same name in another folder",
         with([](OpenedLeftOver& f) { f.onVolume = L"\\Users\\you\\Secret\\.morvane-8-0.tmp"; }),
         false},
        {"a file of the same name in a folder below", with([](OpenedLeftOver& f) {
             f.onVolume = L"\\Users\\me\\Documents\\below\\.morvane-8-0.tmp";
         }),
         false},
        {"a file whose name ends in the name",
         with([](OpenedLeftOver& f) { f.onVolume = L"\\Users\\me\\Documents\\a.morvane-8-0.tmp"; }),
         false},
        {"the same path on another volume", with([](OpenedLeftOver& f) { f.volume = 8; }), false},
        {"another user's", with([](OpenedLeftOver& f) { f.ownedByUser = false; }), false},
    };
    for (const auto& [what, file, leftOver] : cases) {
        EXPECT_EQ(isTheListedLeftOver(file, folder, name), leftOver) << what;
    }
}

}  // namespace
