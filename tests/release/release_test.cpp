#include "release/release_test.h"

void ReleaseTest::expectInstalledIn(const std::string& folder, const std::string& version) {
    for (const std::string& name : RELEASE_FILES) {
        EXPECT_TRUE(fileExists(folder + "\\" + name)) << name;
    }
    EXPECT_TRUE(fileExists(folder + "\\uninstall.exe"));
    // The programs are the ones this build made and the tests ran.
    EXPECT_EQ(fileBytes(folder + "\\morvane.exe"), fileBytes(builtFile(MORVANE_EXE)));
    EXPECT_EQ(fileBytes(folder + "\\morvane-cli.exe"), fileBytes(builtFile(MORVANE_CLI)));
    EXPECT_EQ(fileVersionText(folder + "\\morvane.exe"), MORVANE_VERSION);

    const std::string program = folder + "\\morvane.exe";
    const std::optional<ShortcutTarget> shortcut = shortcutTarget(startMenuShortcut());
    ASSERT_TRUE(shortcut) << "no Start-menu shortcut " << startMenuShortcut();
    EXPECT_EQ(shortcut->path, program);
    EXPECT_EQ(shortcut->workingFolder, folder);

    EXPECT_EQ(registryText(HKEY_CURRENT_USER, VERB_KEY), "用 Morvane 加密或解密");
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, VERB_COMMAND_KEY), "\"" + program + "\" \"%1\"");

    const auto entry = [](const wchar_t* value) {
        return registryText(HKEY_CURRENT_USER, UNINSTALL_KEY, value);
    };
    const std::string uninstaller = "\"" + folder + "\\uninstall.exe\"";
    EXPECT_EQ(entry(L"DisplayName"), "Morvane");
    EXPECT_EQ(entry(L"DisplayVersion"), version);
    EXPECT_EQ(entry(L"Publisher"), "Kelto");
    EXPECT_EQ(entry(L"DisplayIcon"), program);
    EXPECT_EQ(entry(L"InstallLocation"), folder);
    EXPECT_EQ(entry(L"UninstallString"), uninstaller);
    EXPECT_EQ(entry(L"QuietUninstallString"), uninstaller + " /S");
    EXPECT_EQ(uninstallEntriesNamed("Morvane"), 1);
}

void ReleaseTest::expectNothingInstalledIn(const std::string& folder) {
    EXPECT_FALSE(fileExists(folder)) << folder;
    expectNothingRegistered();
}

void ReleaseTest::expectNothingRegistered() {
    EXPECT_FALSE(fileExists(startMenuShortcut()));
    EXPECT_FALSE(registryKeyExists(HKEY_CURRENT_USER, VERB_KEY));
    EXPECT_FALSE(registryKeyExists(HKEY_CURRENT_USER, UNINSTALL_KEY));
}
