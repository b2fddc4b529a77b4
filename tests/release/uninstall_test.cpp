#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/wide_text_win32.h"
#include "release/explorer_verb.h"
#include "release/release_test.h"
#include "release/uninstaller_window.h"
#include "wait_limit.h"
#include "window/control_ids.h"
#include "window/e2e/morvane_app.h"
#include "window/e2e/stored_password.h"

namespace {

constexpr wchar_t REMEMBERED_KEY[] = L"software\\kelto";

std::optional<std::string> storeKey() {
    return registryText(HKEY_CURRENT_USER, REMEMBERED_KEY, L"storeKey");
}

// Remembers a password through the installed program, as its user would.
void rememberPassword(const std::string& folder) {
    MorvaneApp app(startCommandLine("\"" + folder + "\\morvane.exe\""));
    ASSERT_TRUE(app.isUp());
    ASSERT_TRUE(app.setText(ID_PASSWORD_EDIT, "记住的 口令"));
    app.click(ID_REMEMBER_BUTTON);
    ASSERT_TRUE(pollFor([&] { return app.text(ID_REMEMBER_BUTTON) == "删除密码"; }));
    app.close();
    ASSERT_TRUE(app.waitForExit());
}

// What the user did to the installation before uninstalling it.
struct Before {
    const char* name;
    std::function<void(const std::string& folder)> change;
    std::vector<std::string> leftInFolder;  // nothing: the folder goes
};

void PrintTo(const Before& before, std::ostream* out) {
    *out << before.name;
}

class UninstallTest : public ReleaseTest, public ::testing::WithParamInterface<Before> {};

TEST_P(UninstallTest, RemovesTheProgramAndKeepsTheRememberedPassword) {
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    const std::string folder = defaultInstallFolder();
    ASSERT_NO_FATAL_FAILURE(rememberPassword(folder));
    const std::optional<std::string> remembered = storedPasswordValue();
    ASSERT_TRUE(remembered);
    const std::optional<std::string> key = storeKey();
    ASSERT_TRUE(key);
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
    EXPECT_EQ(storeKey(), key);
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

// Run by hand, the uninstaller asks on a page of its own, after the one
// that names the folder, whether the remembered password goes too. The box
// starts unticked: left so, the password stays for a later installation to
// find, as in a silent run; ticked, the password and its key go, and their
// registry key with them, as nothing else is in it.
struct Choice {
    const char* name;
    bool forget;
};

void PrintTo(const Choice& choice, std::ostream* out) {
    *out << choice.name;
}

class ForgetPasswordTest : public ReleaseTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(ForgetPasswordTest, TheUninstallerOffersUntickedToForgetTheRememberedPassword) {
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    const std::string folder = defaultInstallFolder();
    ASSERT_NO_FATAL_FAILURE(rememberPassword(folder));
    const std::optional<std::string> remembered = storedPasswordValue();
    ASSERT_TRUE(remembered);
    const std::optional<std::string> key = storeKey();
    ASSERT_TRUE(key);

    const UninstallerWindow uninstaller;
    ASSERT_TRUE(uninstaller.isUp()) << "the uninstaller showed no window";
    uninstaller.next();
    const std::optional<HWND> box = uninstaller.waitForCheckBox("同时删除记住的密码(&D)");
    ASSERT_TRUE(box) << "no page offers to forget the remembered password";
    EXPECT_EQ(UninstallerWindow::isChecked(*box), false);
    if (GetParam().forget) {
        UninstallerWindow::click(*box);
        ASSERT_TRUE(pollFor([&] { return UninstallerWindow::isChecked(*box) == true; }));
    }
    uninstaller.next();
    ASSERT_TRUE(uninstaller.finish()) << "the uninstaller did not end";

    expectNothingInstalledIn(folder);
    if (GetParam().forget) {
        EXPECT_FALSE(storedPasswordValue());
        EXPECT_FALSE(storeKey());
        EXPECT_FALSE(registryKeyExists(HKEY_CURRENT_USER, REMEMBERED_KEY));
    } else {
        EXPECT_EQ(storedPasswordValue(), remembered);
        EXPECT_EQ(storeKey(), key);
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, ForgetPasswordTest,
                         ::testing::Values(Choice{"BoxLeftUnticked", false},
                                           Choice{"BoxTicked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
