#pragma once

// The remembered password's behaviour across runs, written once and run
// against each environment: natively the in-memory registry with the
// reversible protection, on Windows also the real registry and DPAPI. An
// environment offers registry and protection members and starts with
// nothing stored.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "password_memory/password_memory.h"
#include "password_memory/scripted_password_boxes.h"
#include "password_memory/text_cipher.h"
#include "platform/text_bytes.h"

namespace scenarios {

inline const std::string KEY_PATH = "software\\kelto";
inline const std::string REMEMBER_CAPTION = "记住密码";
inline const std::string DELETE_CAPTION = "删除密码";

// One run of the program: a new window, its boxes restored at start-up,
// whose remember button may then be clicked.
struct ProgramRun : ScriptedPasswordBoxes {
    template <typename Environment>
    explicit ProgramRun(Environment& environment)
        : memory(*this, cipher, environment.registry, environment.protection) {
        memory.restoreAtStart();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void click() { memory.toggle(); }

    TextCipher cipher;
    PasswordMemory memory;
};

template <typename Environment>
ProgramRun startProgram(Environment& environment) {
    return ProgramRun(environment);
}

template <typename Environment>
void rememberIn(Environment& environment, const std::string& password) {
    ProgramRun window = startProgram(environment);
    window.password = password;
    window.click();
}

inline std::string asText(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

template <typename Environment>
class PasswordMemoryScenarios : public testing::Test {};
TYPED_TEST_SUITE_P(PasswordMemoryScenarios);

TYPED_TEST_P(PasswordMemoryScenarios, NothingStoredLeavesTheBoxesAlone) {
    TypeParam environment;
    const ProgramRun window = startProgram(environment);
    EXPECT_EQ(window.remember, REMEMBER_CAPTION);
    EXPECT_EQ(window.eventsOf("password").size() + window.eventsOf("confirm").size(), 0u);
}

TYPED_TEST_P(PasswordMemoryScenarios, RememberThenRestartRestoresBothBoxes) {
    for (const std::string password : {"hunter2", "密码 与 空格", "a,b;c\\d\"e", "0A,FF,"}) {
        SCOPED_TRACE(password);
        TypeParam environment;
        ProgramRun first = startProgram(environment);
        first.password = password;
        first.confirm = "not consulted";
        first.click();
        EXPECT_EQ(first.remember, DELETE_CAPTION);

        const ProgramRun second = startProgram(environment);
        EXPECT_EQ(second.password, password);
        EXPECT_EQ(second.confirm, password);
        EXPECT_EQ(second.remember, DELETE_CAPTION);
    }
}

// The value is hex-pair text of the sealed password under storeKey, so
// deciphering it with the four digits alone does not give the password.
TYPED_TEST_P(PasswordMemoryScenarios, StoresTheSealedPasswordAsHexPairText) {
    TypeParam environment;
    rememberIn(environment, "hunter2");

    const std::optional<std::string> key = environment.registry.readText(KEY_PATH, "storeKey");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 4u);
    EXPECT_EQ(key->find_first_not_of("0123456789"), std::string::npos);

    const std::optional<std::string> value = environment.registry.readText(KEY_PATH, "password");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->find_first_not_of("0123456789ABCDEF,"), std::string::npos);
    const std::string deciphered = TextCipher().decipherFromHex(*value, *key);
    EXPECT_EQ(value->size(), 3 * deciphered.size());
    EXPECT_EQ(deciphered.find("hunter2"), std::string::npos);
    const auto unsealed = environment.protection.unprotect(textBytes(deciphered));
    ASSERT_TRUE(unsealed);
    EXPECT_EQ(asText(*unsealed), "hunter2");
}

TYPED_TEST_P(PasswordMemoryScenarios, LaterEditsDoNotChangeTheStoredPassword) {
    TypeParam environment;
    ProgramRun window = startProgram(environment);
    window.password = "at the click";
    window.click();
    window.password = "typed afterwards";

    EXPECT_EQ(startProgram(environment).password, "at the click");
}

TYPED_TEST_P(PasswordMemoryScenarios, DeleteThenRestartRestoresNothing) {
    TypeParam environment;
    ProgramRun window = startProgram(environment);
    window.password = "hunter2";
    window.click();
    window.click();
    EXPECT_EQ(window.remember, REMEMBER_CAPTION);
    EXPECT_FALSE(environment.registry.valueExists(KEY_PATH, "password"));

    const ProgramRun next = startProgram(environment);
    EXPECT_EQ(next.remember, REMEMBER_CAPTION);
    EXPECT_EQ(next.eventsOf("password").size() + next.eventsOf("confirm").size(), 0u);
}

TYPED_TEST_P(PasswordMemoryScenarios, EmptyPasswordIsAnEmptyValueAndStillCountsAsStored) {
    TypeParam environment;
    rememberIn(environment, "");
    EXPECT_EQ(environment.registry.readText(KEY_PATH, "password"), "");

    const ProgramRun next = startProgram(environment);
    EXPECT_EQ(next.password, "");
    EXPECT_EQ(next.confirm, "");
    EXPECT_EQ(next.remember, DELETE_CAPTION);
}

TYPED_TEST_P(PasswordMemoryScenarios, MissingOrMalformedStoreKeyAtStartRestoresNothing) {
    const std::optional<std::string> storeKeys[] = {std::nullopt, "",     "123",     "12345",
                                                    "12a4",       " 123", "１２３４"};
    for (const std::optional<std::string>& storeKey : storeKeys) {
        SCOPED_TRACE(storeKey.value_or("(missing)"));
        TypeParam environment;
        rememberIn(environment, "hunter2");
        if (storeKey) {
            ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "storeKey", *storeKey));
        } else {
            ASSERT_TRUE(environment.registry.deleteValue(KEY_PATH, "storeKey"));
        }

        const ProgramRun next = startProgram(environment);
        EXPECT_EQ(next.remember, REMEMBER_CAPTION);
        EXPECT_EQ(next.eventsOf("password").size() + next.eventsOf("confirm").size(), 0u);
    }
}

TYPED_TEST_P(PasswordMemoryScenarios, RememberMakesANewStoreKeyOnlyWhenNeeded) {
    const std::optional<std::string> storeKeys[] = {std::nullopt, "12a4", "123"};
    for (const std::optional<std::string>& storeKey : storeKeys) {
        SCOPED_TRACE(storeKey.value_or("(missing)"));
        TypeParam environment;
        if (storeKey) {
            ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "storeKey", *storeKey));
        }
        rememberIn(environment, "hunter2");

        const std::optional<std::string> made = environment.registry.readText(KEY_PATH, "storeKey");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->size(), 4u);
        EXPECT_EQ(made->find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(startProgram(environment).password, "hunter2");
    }

    TypeParam environment;
    ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "storeKey", "0042"));
    rememberIn(environment, "hunter2");
    EXPECT_EQ(environment.registry.readText(KEY_PATH, "storeKey"), "0042");
    EXPECT_EQ(startProgram(environment).password, "hunter2");
}

// Values written before the password was sealed hold it plainly enciphered,
// under the four digits alone. Such a value still restores, and is sealed
// to the user and written back as it is read, under the same key; the next
// start restores the same password from the sealed value.
TYPED_TEST_P(PasswordMemoryScenarios, PlainlyEncipheredValueRestoresAndIsSealedAsItIsRead) {
    for (const std::string password : {"old secret", "旧密码", "x"}) {
        SCOPED_TRACE(password);
        TypeParam environment;
        ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "storeKey", "4321"));
        ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "password",
                                                   TextCipher().encipherToHex(password, "4321")));

        const ProgramRun first = startProgram(environment);
        EXPECT_EQ(first.password, password);
        EXPECT_EQ(first.confirm, password);
        EXPECT_EQ(first.remember, DELETE_CAPTION);

        EXPECT_EQ(environment.registry.readText(KEY_PATH, "storeKey"), "4321");
        const std::string deciphered = TextCipher().decipherFromHex(
            environment.registry.readText(KEY_PATH, "password").value_or(""), "4321");
        EXPECT_TRUE(environment.protection.isSealed(textBytes(deciphered)))
            << "still plainly enciphered";
        const auto unsealed = environment.protection.unprotect(textBytes(deciphered));
        ASSERT_TRUE(unsealed) << "not sealed";
        EXPECT_EQ(asText(*unsealed), password);

        const ProgramRun next = startProgram(environment);
        EXPECT_EQ(next.password, password);
        EXPECT_EQ(next.confirm, password);
        EXPECT_EQ(next.remember, DELETE_CAPTION);
    }
}

// A sealed value that this user cannot open, as one copied from another
// account or PC is: its bytes are no password, so the boxes stay as they are,
// but the value still counts as stored and the button removes it.
TYPED_TEST_P(PasswordMemoryScenarios, SealedValueThatDoesNotOpenRestoresNothingButCanBeDeleted) {
    TypeParam environment;
    rememberIn(environment, "hunter2");
    const std::string key = environment.registry.readText(KEY_PATH, "storeKey").value_or("");
    std::string sealed = TextCipher().decipherFromHex(
        environment.registry.readText(KEY_PATH, "password").value_or(""), key);
    ASSERT_FALSE(sealed.empty());
    sealed.back() ^= 1;
    ASSERT_TRUE(environment.protection.isSealed(textBytes(sealed)));
    ASSERT_EQ(environment.protection.unprotect(textBytes(sealed)), std::nullopt);
    const std::string damaged = TextCipher().encipherToHex(sealed, key);
    ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "password", damaged));

    ProgramRun next = startProgram(environment);
    EXPECT_EQ(next.eventsOf("password").size() + next.eventsOf("confirm").size(), 0u);
    EXPECT_EQ(next.password, "");
    EXPECT_EQ(next.confirm, "");
    EXPECT_EQ(next.remember, DELETE_CAPTION);
    EXPECT_EQ(environment.registry.readText(KEY_PATH, "password"), damaged);
    EXPECT_EQ(environment.registry.readText(KEY_PATH, "storeKey"), key);

    next.click();
    EXPECT_EQ(next.remember, REMEMBER_CAPTION);
    EXPECT_FALSE(environment.registry.valueExists(KEY_PATH, "password"));
}

REGISTER_TYPED_TEST_SUITE_P(
    PasswordMemoryScenarios, NothingStoredLeavesTheBoxesAlone, RememberThenRestartRestoresBothBoxes,
    StoresTheSealedPasswordAsHexPairText, LaterEditsDoNotChangeTheStoredPassword,
    DeleteThenRestartRestoresNothing, EmptyPasswordIsAnEmptyValueAndStillCountsAsStored,
    MissingOrMalformedStoreKeyAtStartRestoresNothing, RememberMakesANewStoreKeyOnlyWhenNeeded,
    PlainlyEncipheredValueRestoresAndIsSealedAsItIsRead,
    SealedValueThatDoesNotOpenRestoresNothingButCanBeDeleted);

}  // namespace scenarios
