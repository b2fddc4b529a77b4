#include <regex>
#include <string>
#include <vector>

#include "password_memory/text_cipher.h"
#include "platform/dpapi_protection_win32.h"
#include "platform/registry_win32.h"
#include "platform/text_bytes.h"
#include "window/e2e/e2e_test.h"

namespace {

using RememberPasswordTest = E2eTest;

constexpr char REMEMBER[] = "记住密码";
constexpr char FORGET[] = "删除密码";

bool isHexPairText(const std::string& text) {
    return std::regex_match(text, std::regex("([0-9A-F]{2},)*"));
}

TEST_F(RememberPasswordTest, RememberedPasswordReturnsAtEachStartUntilDeleted) {
    const std::string password = "记住 me 1";
    {
        MorvaneApp app;
        ASSERT_TRUE(app.isUp());
        ASSERT_NO_FATAL_FAILURE(typePasswords(app, password, "confirm is not stored"));
        app.click(ID_REMEMBER_BUTTON);
        EXPECT_TRUE(waitForText(app, ID_REMEMBER_BUTTON, FORGET));
        const std::optional<std::string> stored = storedPasswordValue();
        ASSERT_TRUE(stored) << "nothing was written to the registry";
        EXPECT_FALSE(stored->empty());
        EXPECT_TRUE(isHexPairText(*stored)) << *stored;
        ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    }
    {
        MorvaneApp app;
        ASSERT_TRUE(app.isUp());
        EXPECT_EQ(app.text(ID_PASSWORD_EDIT), password);
        EXPECT_EQ(app.text(ID_CONFIRM_EDIT), password);
        EXPECT_EQ(app.text(ID_REMEMBER_BUTTON), FORGET);
        app.click(ID_REMEMBER_BUTTON);
        EXPECT_TRUE(waitForText(app, ID_REMEMBER_BUTTON, REMEMBER));
        EXPECT_EQ(storedPasswordValue(), std::nullopt);
        ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    }
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    EXPECT_EQ(app.text(ID_PASSWORD_EDIT), "");
    EXPECT_EQ(app.text(ID_CONFIRM_EDIT), "");
    EXPECT_EQ(app.text(ID_REMEMBER_BUTTON), REMEMBER);
}

TEST_F(RememberPasswordTest, RememberedEmptyPasswordKeepsTheBoxesEmptyButTheStateRemembered) {
    {
        MorvaneApp app;
        ASSERT_TRUE(app.isUp());
        app.click(ID_REMEMBER_BUTTON);
        EXPECT_TRUE(waitForText(app, ID_REMEMBER_BUTTON, FORGET));
        EXPECT_EQ(storedPasswordValue(), "");
        ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    }
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    EXPECT_EQ(app.text(ID_PASSWORD_EDIT), "");
    EXPECT_EQ(app.text(ID_CONFIRM_EDIT), "");
    EXPECT_EQ(app.text(ID_REMEMBER_BUTTON), FORGET);
}

// Values the program did not write for this user: a plainly enciphered one,
// as earlier versions stored, still restores, and is sealed to the user in
// its place at once; a sealed one that does not open here, as one copied
// from another account or PC, leaves both boxes empty and stays as it is.
// The button offers to delete either.
TEST_F(RememberPasswordTest, StoredValueRestoresOnlyWhatThisUserCanRead) {
    DpapiProtection protection;
    const std::optional<std::vector<unsigned char>> sealed =
        protection.protect(textBytes(std::string("hunter2")));
    ASSERT_TRUE(sealed);
    std::string damaged(sealed->begin(), sealed->end());
    damaged.back() ^= 1;
    ASSERT_EQ(protection.unprotect(textBytes(damaged)), std::nullopt);

    const struct {
        const char* name;
        std::string deciphered;
        std::string restored;
        bool resealed;
    } cases[] = {
        {"plainly enciphered", "旧密码 old", "旧密码 old", true},
        {"sealed, body damaged", damaged, "", false},
    };
    for (const auto& [name, deciphered, restored, resealed] : cases) {
        SCOPED_TRACE(name);
        deleteStoredPasswordKey();
        WindowsRegistry registry;
        const std::string value = TextCipher().encipherToHex(deciphered, "4321");
        ASSERT_TRUE(registry.writeText("software\\kelto", "storeKey", "4321"));
        ASSERT_TRUE(registry.writeText("software\\kelto", "password", value));

        MorvaneApp app;
        ASSERT_TRUE(app.isUp());
        EXPECT_EQ(app.text(ID_PASSWORD_EDIT), restored);
        EXPECT_EQ(app.text(ID_CONFIRM_EDIT), restored);
        EXPECT_EQ(app.text(ID_REMEMBER_BUTTON), FORGET);
        const std::optional<std::string> stored = storedPasswordValue();
        ASSERT_TRUE(stored);
        if (resealed) {
            const std::optional<std::vector<unsigned char>> opened =
                protection.unprotect(textBytes(TextCipher().decipherFromHex(*stored, "4321")));
            ASSERT_TRUE(opened) << "the plainly enciphered value was not sealed in its place";
            EXPECT_EQ(std::string(opened->begin(), opened->end()), restored);
        } else {
            EXPECT_EQ(*stored, value);
        }
        app.click(ID_REMEMBER_BUTTON);
        EXPECT_TRUE(waitForText(app, ID_REMEMBER_BUTTON, REMEMBER));
        EXPECT_EQ(storedPasswordValue(), std::nullopt);
        ASSERT_NO_FATAL_FAILURE(closeAndWait(app));
    }
}

}  // namespace
