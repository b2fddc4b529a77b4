#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "password_memory/text_cipher.h"
#include "planted_dlls_win32.h"
#include "platform/dpapi_protection_win32.h"
#include "platform/registry_win32.h"
#include "platform/text_bytes.h"
#include "window/e2e/e2e_test.h"

namespace {

using DllSearchTest = E2eTest;

// The DLLs that the system's code loads by name as the window works, as
// the traces of it show (the security of files; theming and its drawing;
// the common controls' and dialogs'; DPAPI's). The list is the test's own,
// not the program's: one that the program forgot is looked for all the same.
const std::vector<std::wstring> LOADED_BY_NAME = {
    L"ntmarta.dll",   L"uxtheme.dll",       L"dwmapi.dll",  L"msimg32.dll",  L"version.dll",
    L"propsys.dll",   L"explorerframe.dll", L"userenv.dll", L"winspool.drv", L"compstui.dll",
    L"cryptbase.dll", L"bcrypt.dll",        L"rsaenh.dll",
};

// Those, and the window's own (DPAPI's, the accessibility annotation's),
// but version.dll, which Wine's own user32 and comdlg32 load as the process
// starts, before any code of the program runs, and take from the program's
// folder when told to prefer it: that would show Wine, not the program.
std::vector<std::wstring> plantedNames() {
    std::vector<std::wstring> names = {L"crypt32.dll", L"oleacc.dll"};
    for (const std::wstring& dll : LOADED_BY_NAME) {
        if (dll != L"version.dll") names.push_back(dll);
    }
    return names;
}

std::wstring system32() {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetSystemDirectoryW(folder.data(), MAX_PATH));
    return folder + L"\\";
}

// The files of the DLLs loaded in the process, by their names in lower case.
std::map<std::wstring, std::wstring> loadedModules(HANDLE process) {
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (!EnumProcessModules(process, modules.data(),
                            static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed)) {
        return {};
    }
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    std::map<std::wstring, std::wstring> files;
    for (const HMODULE module : modules) {
        std::wstring file(MAX_PATH, L'\0');
        file.resize(GetModuleFileNameExW(process, module, file.data(), MAX_PATH));
        std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
        CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
        files[name] = file;
    }
    return files;
}

// Windows' older loaders and Wine's own code look beside the program first
// when the system loads a DLL by name; a load by name takes a DLL already
// loaded under that name without looking. So each DLL that the system loads
// by name for the window, and that System32 holds, is loaded from System32
// by the time the window is up, before anything asks for it. Wine's code
// asks for few of them (none for dwmapi), so a DLL planted beside the
// program shows nothing for those; the loaded modules do.
TEST_F(DllSearchTest, TheDllsThatTheSystemLoadsByNameAreLoadedFromSystem32AtTheStart) {
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    const std::map<std::wstring, std::wstring> loaded = loadedModules(app.process());
    ASSERT_FALSE(loaded.empty()) << "the program's modules could not be listed";
    for (const std::wstring& dll : LOADED_BY_NAME) {
        const std::wstring file = system32() + dll;
        if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        const auto found = loaded.find(dll);
        if (found == loaded.end()) {
            ADD_FAILURE() << narrow(dll) << " is not loaded";
            continue;
        }
        EXPECT_EQ(CompareStringOrdinal(found->second.c_str(), -1, file.c_str(), -1, TRUE),
                  CSTR_EQUAL)
            << narrow(found->second);
    }
    ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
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
