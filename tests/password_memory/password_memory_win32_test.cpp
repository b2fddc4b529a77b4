#include <gtest/gtest.h>
#include <windows.h>

#include "password_memory/password_memory_scenarios.h"
#include "password_memory/windows_environment.h"

namespace scenarios {
INSTANTIATE_TYPED_TEST_SUITE_P(WindowsRegistryAndDpapi, PasswordMemoryScenarios,
                               WindowsEnvironment);
}

namespace {

using namespace scenarios;

TEST(PasswordMemoryOnWindows, StoreKeyOfAnotherTypeAtStartRestoresNothing) {
    WindowsEnvironment environment;
    rememberIn(environment, "hunter2");
    const DWORD digits = 1234;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"software\\kelto", L"storeKey", REG_DWORD,
                              &digits, sizeof digits),
              ERROR_SUCCESS);

    const ProgramRun next = startProgram(environment);
    EXPECT_EQ(next.remember, REMEMBER_CAPTION);
    EXPECT_EQ(next.eventsOf("password").size(), 0u);
}

// What another program or a look at the registry finds: a REG_SZ of hex-pair
// text under the spelling the value always had.
TEST(PasswordMemoryOnWindows, ValueIsAStringUnderSoftwareKelto) {
    WindowsEnvironment environment;
    rememberIn(environment, "hunter2");
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Kelto", L"password", RRF_RT_ANY, &type,
                           nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"software\\kelto", L"storeKey", RRF_RT_ANY, &type,
                           nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

}  // namespace
