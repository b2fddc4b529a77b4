#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "password_memory/text_cipher.h"
#include "planted_dlls_win32.h"
#include "platform/dpapi_protection_win32.h"
#include "platform/registry_win32.h"
#include "platform/system_libraries_win32.h"
#include "platform/text_bytes.h"
#include "window/e2e/e2e_test.h"

namespace {

using DllSearchTest = E2eTest;

// Those that Wine's own user32 and comdlg32 load as the process starts,
// before any code of the program runs, and take from the program's folder
// when told to prefer it; they show Wine, not the program, and are left out.
bool loadedBeforeTheProgramRuns(const std::wstring& dll) {
    return dll == L"version.dll";
}

std::vector<std::wstring> plantedNames() {
    std::vector<std::wstring> names(std::begin(SYSTEM32_ONLY_DLLS), std::end(SYSTEM32_ONLY_DLLS));
    for (const wchar_t* dll : WINDOW_LOADS_BY_NAME) {
        if (!loadedBeforeTheProgramRuns(dll)) names.emplace_back(dll);
    }
    return names;
}

// The portable zip is unpacked where downloads land, beside whatever DLLs
// lie there. None planted under the name of a DLL the window takes from
// System32, itself or through the system's code it calls, is loaded while
// it goes through its workflows: the remembered password, which DPAPI in
// crypt32 seals, still seals and opens, an encryption goes through the
// save dialog, the open dialog and the About box open.
TEST_F(DllSearchTest, ADllBesideTheProgramIsNeverLoaded) {
    const PlantedDlls planted(folder_, shippedMorvaneExePath(), plantedNames());
    ASSERT_TRUE(planted.ready());
    writeFile(folder_.file("plain.txt"), "data");
    const std::string password = "口令 beside";
    {
        MorvaneApp app({}, planted.program());
        ASSERT_TRUE(app.isUp());
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, password, password));
        app.click(ID_REMEMBER_BUTTON);
        EXPECT_TRUE(waitForText(app, ID_REMEMBER_BUTTON, "删除密码"));

        app.click(ID_BROWSE_BUTTON);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no open dialog appeared";
        ASSERT_TRUE(dialog->cancel());
        app.click(ID_ABOUT_BUTTON);
        const std::optional<MessageBoxSeen> about = waitForMessageBox(app.processId());
        ASSERT_TRUE(about) << "no About box appeared";
        ASSERT_TRUE(pressOk(*about));
        std::string encrypted;
        ASSERT_NO_FATAL_FAILURE(encryptBeside(app, folder_, "plain.txt", password, encrypted));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    }
    EXPECT_EQ(planted.marks(), std::vector<std::string>{});

    const std::optional<std::string> stored = storedPasswordValue();
    ASSERT_TRUE(stored) << "nothing was remembered";
    WindowsRegistry registry;
    const std::optional<std::string> key = registry.readText("software\\kelto", "storeKey");
    ASSERT_TRUE(key);
    const std::string sealed = TextCipher().decipherFromHex(*stored, *key);
    const std::optional<std::vector<unsigned char>> opened =
        DpapiProtection().unprotect(textBytes(sealed));
    ASSERT_TRUE(opened) << "the remembered password is not sealed by DPAPI";
    EXPECT_EQ(std::string(opened->begin(), opened->end()), password);

    MorvaneApp app({}, planted.program());
    ASSERT_TRUE(app.isUp());
    EXPECT_EQ(app.text(ID_PASSWORD_EDIT), password);
    EXPECT_EQ(app.text(ID_CONFIRM_EDIT), password);
    ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    EXPECT_EQ(planted.marks(), std::vector<std::string>{});
}

}  // namespace
