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

// The portable zip is unpacked where downloads land, beside whatever DLLs
// lie there. None planted under the name of a DLL the window takes from
// System32 is loaded, and the remembered password, which DPAPI in crypt32
// seals, still seals and opens.
TEST_F(DllSearchTest, ADllBesideTheProgramIsNeverLoaded) {
    const PlantedDlls planted(folder_, morvaneExePath(),
                              {std::begin(SYSTEM32_ONLY_DLLS), std::end(SYSTEM32_ONLY_DLLS)});
    ASSERT_TRUE(planted.ready());
    const std::string password = "口令 beside";
    {
        MorvaneApp app({}, planted.program());
        ASSERT_TRUE(app.isUp());
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, password, password));
        app.click(ID_REMEMBER_BUTTON);
        EXPECT_TRUE(waitForText(app, ID_REMEMBER_BUTTON, "删除密码"));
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
