#include "password_memory/password_memory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "password_memory/in_memory_registry.h"
#include "password_memory/password_memory_scenarios.h"
#include "password_memory/reversible_protection.h"
#include "password_memory/text_cipher.h"

namespace {

using namespace scenarios;

struct FakeEnvironment {
    InMemoryRegistry registry;
    ReversibleProtection protection;
};

}  // namespace

namespace scenarios {
INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, PasswordMemoryScenarios, FakeEnvironment);
}

namespace {

TEST(PasswordMemory, RegistryFailuresStillTurnTheCaptionSilently) {
    FakeEnvironment environment;
    environment.registry.failWrites = true;
    environment.registry.failDeletes = true;
    ProgramRun window = startProgram(environment);
    window.password = "hunter2";

    window.click();
    EXPECT_EQ(window.remember, DELETE_CAPTION);
    EXPECT_TRUE(environment.registry.values.empty());
    // A password enciphered under a key that never reached the registry could
    // not be read back, so it is not even sealed.
    EXPECT_EQ(environment.protection.protectCalls, 0);
    window.click();
    EXPECT_EQ(window.remember, REMEMBER_CAPTION);
}

// Without the seal the four digits would be the password's only protection:
// nothing is stored then, and an older value that the new key cannot read
// is removed rather than restored as garbage.
TEST(PasswordMemory, RefusedSealStoresNothingAndRemovesAnOlderValue) {
    FakeEnvironment environment;
    ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "password", "11,22,33,"));
    environment.protection.refuse = true;
    ProgramRun window = startProgram(environment);
    EXPECT_EQ(window.remember, REMEMBER_CAPTION);  // no storeKey yet
    window.password = "hunter2";
    window.click();

    EXPECT_EQ(window.remember, DELETE_CAPTION);
    EXPECT_FALSE(environment.registry.valueExists(KEY_PATH, "password"));
    EXPECT_EQ(startProgram(environment).remember, REMEMBER_CAPTION);
}

// A plainly enciphered value that cannot be sealed now is left as it is:
// it still restores, at this start and the next, where the seal is tried
// again. An empty value, an empty password, is never sealed.
TEST(PasswordMemory, OldValueStaysAsItWasWhileTheSealIsRefused) {
    const struct {
        const char* name;
        std::string password;
        bool refuse;
    } cases[] = {{"refused", "old secret", true}, {"empty", "", false}};
    for (const auto& [name, password, refuse] : cases) {
        SCOPED_TRACE(name);
        FakeEnvironment environment;
        const std::string value = TextCipher().encipherToHex(password, "4321");
        ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "storeKey", "4321"));
        ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "password", value));
        environment.protection.refuse = refuse;

        for (int run = 0; run < 2; ++run) {
            const ProgramRun window = startProgram(environment);
            EXPECT_EQ(window.password, password);
            EXPECT_EQ(window.remember, DELETE_CAPTION);
            EXPECT_EQ(environment.registry.readText(KEY_PATH, "password"), value);
        }
        EXPECT_EQ(environment.protection.protectCalls, refuse ? 2 : 0);
    }
}

TEST(PasswordMemory, EmptyPasswordIsNotSealed) {
    FakeEnvironment environment;
    rememberIn(environment, "");
    EXPECT_EQ(environment.protection.protectCalls, 0);
}

// Something is stored, which the button can delete, though nothing can be
// put back into the boxes.
TEST(PasswordMemory, ValueThatIsNotAStringRestoresAnEmptyPassword) {
    FakeEnvironment environment;
    ASSERT_TRUE(environment.registry.writeText(KEY_PATH, "storeKey", "1234"));
    environment.registry.values[{KEY_PATH, "password"}] = {"\x01\x02", false};

    ProgramRun window = startProgram(environment);
    EXPECT_EQ(window.password, "");
    EXPECT_EQ(window.remember, DELETE_CAPTION);
    window.click();
    EXPECT_FALSE(environment.registry.valueExists(KEY_PATH, "password"));
}

// The key is drawn at random, not built in: twenty fresh installations
// sharing one key would mean a fixed key.
TEST(PasswordMemory, NewStoreKeysAreRandom) {
    std::set<std::string> keys;
    for (int run = 0; run < 20; ++run) {
        FakeEnvironment environment;
        rememberIn(environment, "hunter2");
        keys.insert(environment.registry.text(KEY_PATH, "storeKey").value_or(""));
    }
    EXPECT_GT(keys.size(), 1u);
    EXPECT_EQ(keys.count(""), 0u);
}

}  // namespace
