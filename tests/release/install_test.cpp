#include <shlobj.h>

#include <string>

#include "platform/wide_text_win32.h"
#include "release/folder_link.h"
#include "release/release_test.h"

namespace {

using InstallTest = ReleaseTest;

// The manifest the installer runs under; Windows asks for an administrator
// only when it says so.
std::string manifestOf(const std::string& file) {
    const HMODULE module = LoadLibraryExW(
        widen(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return {};
    std::string text;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const HGLOBAL loaded = LoadResource(module, found);
        text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

TEST_F(InstallTest, AsksForNoAdministratorAndWritesNothingForOtherUsers) {
    EXPECT_NE(manifestOf(installer()).find("level=\"asInvoker\""), std::string::npos)
        << manifestOf(installer());

    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    // Wine runs every program with full rights, so a write that would need
    // an administrator succeeds here: it has to be looked for.
    EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, UNINSTALL_KEY));
    EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, VERB_KEY));
    EXPECT_FALSE(fileExists(knownFolder(FOLDERID_CommonPrograms) + "\\Morvane.lnk"));
    EXPECT_FALSE(fileExists(knownFolder(FOLDERID_ProgramFilesX64) + "\\Morvane"));
}

// Anywhere but the user's profile, a folder may let other users change the
// programs that this user's shortcut and Explorer entry start; however it is
// written, such a folder is refused before anything is done, and a silent
// run ends with NSIS's exit code for an abort.
TEST_F(InstallTest, RefusesAFolderOutsideTheUsersProfile) {
    const std::string profile = knownFolder(FOLDERID_Profile);
    const std::string folders[] = {
        "C:\\Morvane",
        "C:\\users\\Public\\Morvane",
        profile + "\\..\\Public\\Morvane",
        profile + "\\.\\..\\..\\Morvane",
        // A folder beside the profile whose name begins as the profile's does.
        profile + " 2\\Morvane",
    };
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const SetupRun run = installSilently(installer(), "/D=" + folder);
        ASSERT_TRUE(run.ended) << notEnded("installer", run);
        EXPECT_EQ(run.exitCode, 2u);
        expectNothingInstalledIn(folder);
    }
}

// A link or junction in the profile leads wherever it was made to lead: a
// folder is judged by where it is, as the system resolves it, so one that a
// link in the profile leads out of is refused like any other outside it,
// whether the installer would make the folder beyond the link or take the
// link itself.
TEST_F(InstallTest, RefusesAFolderThatALinkInTheProfileLeadsOutOf) {
    // Public: a folder that every user of the computer may change.
    const std::string elsewhere = knownFolder(FOLDERID_Public);
    const std::string link = folder_.file("shared");
    const FolderLink shared(link, elsewhere);
    ASSERT_TRUE(shared.made()) << link << " -> " << elsewhere;
    const struct {
        std::string chosen;
        std::string reached;  // where the installer would put its files
    } cases[] = {
        {link + "\\Morvane", elsewhere + "\\Morvane"},
        {link + "\\Tools\\Morvane", elsewhere + "\\Tools"},
        {link, elsewhere + "\\morvane.exe"},
    };
    for (const auto& [chosen, reached] : cases) {
        SCOPED_TRACE(chosen);
        const SetupRun run = installSilently(installer(), "/D=" + chosen);
        ASSERT_TRUE(run.ended) << notEnded("installer", run);
        EXPECT_EQ(run.exitCode, 2u);
        expectNothingInstalledIn(reached);
    }
}

// A link that leads to another folder of the profile is no way out of it.
TEST_F(InstallTest, TakesAFolderThatALinkInTheProfileLeadsToInIt) {
    const std::string real = folder_.file("real");
    ASSERT_TRUE(CreateDirectoryW(widen(real).c_str(), nullptr));
    const std::string link = folder_.file("linked");
    const FolderLink linked(link, real);
    ASSERT_TRUE(linked.made()) << link << " -> " << real;
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer(), "/D=" + link + "\\Morvane"));
    expectInstalledIn(link + "\\Morvane", MORVANE_VERSION);
    EXPECT_TRUE(fileExists(real + "\\Morvane\\morvane.exe"));
}

TEST_F(InstallTest, SilentInstallPutsEverythingWhereItBelongs) {
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    expectInstalledIn(defaultInstallFolder(), MORVANE_VERSION);
}

}  // namespace
