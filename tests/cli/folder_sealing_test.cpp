// The command that morvane-cli shows for a folder given to encrypt: typed as
// shown, into the user's shell, it seals that folder beside itself, whatever
// the folder's name holds.
#include "cli/folder_sealing.h"

#include <gtest/gtest.h>

namespace {

// The lines are compared as text and no shell runs them, so each expected line has to be right for
// the shell by itself. A build checks one half of the table, Windows or POSIX, so a changed rule
// needs its cases changed in both.
TEST(FolderSealing, TheCommandNamesTheFolderAsTheShellTakesIt) {
    const struct {
        const char* folder;
        // Quotes take in the whole output name, suffix included. In the POSIX it's case the single
        // quote closes, "'" supplies the apostrophe, and a new single quote opens.
        const char* line;
    } cases[] = {
#ifdef _WIN32
        {"photos", "tar cf - photos | morvane-cli encrypt - -o photos.tar.enc"},
        {R"(D:\照片\)", R"(tar cf - D:\照片 | morvane-cli encrypt - -o D:\照片.tar.enc)"},
        {"D:/a/b//", "tar cf - D:/a/b | morvane-cli encrypt - -o D:/a/b.tar.enc"},
        {"my photos", R"(tar cf - "my photos" | morvane-cli encrypt - -o "my photos.tar.enc")"},
        {"a&b", R"(tar cf - "a&b" | morvane-cli encrypt - -o "a&b.tar.enc")"},
        {"100%", R"(tar cf - "100%" | morvane-cli encrypt - -o "100%.tar.enc")"},
        {"-x", R"(tar cf - .\-x | morvane-cli encrypt - -o .\-x.tar.enc)"},
        {R"(C:\)", "tar cf - DIR | morvane-cli encrypt - -o DIR.tar.enc"},
        {"C:", "tar cf - DIR | morvane-cli encrypt - -o DIR.tar.enc"},
        {R"(.\)", "tar cf - DIR | morvane-cli encrypt - -o DIR.tar.enc"},
        {R"(a\..)", "tar cf - DIR | morvane-cli encrypt - -o DIR.tar.enc"},
#else
        {"photos", "tar c photos | morvane-cli encrypt - -o photos.tar.enc"},
        {"photos/", "tar c photos | morvane-cli encrypt - -o photos.tar.enc"},
        {"/home/u/照片//", "tar c /home/u/照片 | morvane-cli encrypt - -o /home/u/照片.tar.enc"},
        {"my photos", "tar c 'my photos' | morvane-cli encrypt - -o 'my photos.tar.enc'"},
        {"it's", R"(tar c 'it'"'"'s' | morvane-cli encrypt - -o 'it'"'"'s.tar.enc')"},
        {"a/$HOME", "tar c 'a/$HOME' | morvane-cli encrypt - -o 'a/$HOME.tar.enc'"},
        {"*;rm", "tar c '*;rm' | morvane-cli encrypt - -o '*;rm.tar.enc'"},
        {"-rf", "tar c ./-rf | morvane-cli encrypt - -o ./-rf.tar.enc"},
        {"a\\b", R"(tar c 'a\b' | morvane-cli encrypt - -o 'a\b.tar.enc')"},
        {"/", "tar c DIR | morvane-cli encrypt - -o DIR.tar.enc"},
        {".", "tar c DIR | morvane-cli encrypt - -o DIR.tar.enc"},
        {"../", "tar c DIR | morvane-cli encrypt - -o DIR.tar.enc"},
        {"a/..", "tar c DIR | morvane-cli encrypt - -o DIR.tar.enc"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderSealingLine(c.folder), c.line) << c.folder;
    }
}

}  // namespace
