#include <functional>
#include <string>
#include <vector>

#include "platform/wide_text_win32.h"
#include "release/explorer_verb.h"
#include "release/release_test.h"
#include "wait_limit.h"
#include "window/control_ids.h"
#include "window/e2e/morvane_app.h"
#include "window/e2e/stored_password.h"

namespace {

// What the user did to the installation before uninstalling it.
struct Before {
    const char* name;
    std::function<void(const std::string& folder)> change;
    std::vector<std::string> leftInFolder;  // nothing: the folder goes
};

void PrintTo(const Before& before, std::ostream* out) {
    *out << before.name;
}

class UninstallTest : public ReleaseTest, public ::testing::WithParamInterface<Before> {
  protected:
    // Remembers a password through the installed program, as its user would.
    static void rememberPassword(const std::string& folder) {
        MorvaneApp app(startCommandLine("\"" + folder + "\\morvane.exe\""));
        ASSERT_TRUE(app.isUp());
        ASSERT_TRUE(app.setText(ID_PASSWORD_EDIT, "记住的 口令"));
        app.click(ID_REMEMBER_BUTTON);
        ASSERT_TRUE(pollFor([&] { return app.text(ID_REMEMBER_BUTTON) == "删除密码"; }));
        app.close();
        ASSERT_TRUE(app.waitForExit());
    }
};

TEST_P(UninstallTest, RemovesTheProgramAndKeepsTheRememberedPassword) {
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    const std::string folder = defaultInstallFolder();
    ASSERT_NO_FATAL_FAILURE(rememberPassword(folder));
    const std::optional<std::string> remembered = storedPasswordValue();
    ASSERT_TRUE(remembered);
    GetParam().change(folder);

    ASSERT_NO_FATAL_FAILURE(uninstallQuietly());
    if (GetParam().leftInFolder.empty()) {
        expectNothingInstalledIn(folder);
    } else {
        expectNothingRegistered();
        for (const std::string& name : GetParam().leftInFolder) {
            EXPECT_TRUE(fileExists(folder + "\\" + name)) << name;
        }
        for (const std::string& name : RELEASE_FILES) {
            EXPECT_FALSE(fileExists(folder + "\\" + name)) << name;
        }
    }
    EXPECT_EQ(storedPasswordValue(), remembered);
}

void deleteFile(const std::string& path) {
    ASSERT_TRUE(DeleteFileW(widen(path).c_str())) << path;
}

INSTANTIATE_TEST_SUITE_P(Installations, UninstallTest,
                         ::testing::Values(Before{"AsInstalled", [](const std::string&) {}, {}},
                                           Before{"ProgramFilesDeletedByHand",
                                                  [](const std::string& folder) {
                                                      for (const std::string& name : RELEASE_FILES)
                                                          deleteFile(folder + "\\" + name);
                                                  },
                                                  {}},
                                           Before{"ShortcutDeletedByHand",
                                                  [](const std::string&) {
                                                      deleteFile(startMenuShortcut());
                                                  },
                                                  {}},
                                           Before{"AFileOfTheUsersInTheFolder",
                                                  [](const std::string& folder) {
                                                      writeFile(folder + "\\我的 笔记.txt", "mine");
                                                  },
                                                  {"我的 笔记.txt"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
