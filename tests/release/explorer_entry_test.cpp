#include <shlobj.h>

#include <filesystem>
#include <string>

#include "platform/wide_text_win32.h"
#include "release/explorer_verb.h"
#include "release/release_test.h"
#include "window/control_ids.h"
#include "window/e2e/morvane_app.h"

namespace {

struct Profile {
    const char* name;
    // Where the user's profile lives; empty for Wine's own.
    std::string folder;
};

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << profile.name;
}

class ExplorerEntryTest : public ReleaseTest, public ::testing::WithParamInterface<Profile> {
  protected:
    // Moves the user's folders into the profile, as Windows keeps them for a
    // user whose profile is there; the shell reads where they are from here.
    void SetUp() override {
        const std::string& profile = GetParam().folder;
        if (profile.empty()) return;
        const wchar_t key[] =
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
        const struct {
            const wchar_t* name;
            std::string path;
        } folders[] = {
            {L"Local AppData", profile + "\\AppData\\Local"},
            {L"AppData", profile + "\\AppData\\Roaming"},
            {L"Programs", profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        };
        for (const auto& [name, path] : folders) {
            const std::wstring value = widen(path);
            ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }
        ASSERT_EQ(knownFolder(FOLDERID_LocalAppData), profile + "\\AppData\\Local");
        ASSERT_EQ(startMenuShortcut().rfind(profile, 0), 0u) << startMenuShortcut();
    }
};

TEST_P(ExplorerEntryTest, OpensTheWindowWithTheFileAndGoesWithTheUninstall) {
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    const std::string installed = defaultInstallFolder();
    if (!GetParam().folder.empty()) {
        EXPECT_EQ(installed.rfind(GetParam().folder, 0), 0u);
    }
    expectInstalledIn(installed, MORVANE_VERSION);

    const std::string files = folder_.file("季度 资料");
    std::filesystem::create_directories(fsPath(files));
    for (const std::string name : {"季度 报告.txt", "报告 (终稿) 2.docx", "没有 扩展名"}) {
        SCOPED_TRACE(name);
        const std::string file = files + "\\" + name;
        writeFile(file, "data");
        const std::optional<std::string> command = explorerCommandFor(file);
        ASSERT_TRUE(command) << "no Explorer entry";
        MorvaneApp app(startCommandLine(*command));
        ASSERT_TRUE(app.isUp()) << *command;
        EXPECT_EQ(app.text(ID_PATH_EDIT), file);
    }

    ASSERT_NO_FATAL_FAILURE(uninstallQuietly());
    expectNothingInstalledIn(installed);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ExplorerEntryTest,
                         ::testing::Values(Profile{"WinesOwnProfile", ""},
                                           Profile{"ProfileWithSpacesAndChinese",
                                                   "C:\\users\\张 三 的 文件"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
