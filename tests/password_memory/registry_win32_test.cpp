#include "platform/registry_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const std::string KEY = "software\\morvane-test\\registry";

class WindowsRegistryTest : public testing::Test {
  protected:
    WindowsRegistryTest() { RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\morvane-test"); }
    ~WindowsRegistryTest() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\morvane-test");
    }
    WindowsRegistry registry;
};

TEST_F(WindowsRegistryTest, WritesCreatingTheKeyAndReadsBack) {
    EXPECT_FALSE(registry.valueExists(KEY, "value"));
    EXPECT_EQ(registry.readText(KEY, "value"), std::nullopt);

    const std::string texts[] = {"", "0A,FF,", "记住密码", std::string(10000, 'x')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(registry.writeText(KEY, "value", text));
        EXPECT_TRUE(registry.valueExists(KEY, "value"));
        EXPECT_EQ(registry.readText(KEY, "value"), text);
    }
}

TEST_F(WindowsRegistryTest, StoresUtf16Strings) {
    ASSERT_TRUE(registry.writeText(KEY, "名字", "删除密码"));
    wchar_t stored[16] = {};
    DWORD size = sizeof stored;
    DWORD type = 0;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"software\\morvane-test\\registry", L"名字",
                           RRF_RT_ANY, &type, stored, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(stored), L"删除密码");
    EXPECT_EQ(size, sizeof(L"删除密码"));
}

TEST_F(WindowsRegistryTest, DeletesValuesAndToleratesMissingOnes) {
    ASSERT_TRUE(registry.writeText(KEY, "value", "x"));
    ASSERT_TRUE(registry.writeText(KEY, "other", "y"));
    EXPECT_TRUE(registry.deleteValue(KEY, "value"));
    EXPECT_FALSE(registry.valueExists(KEY, "value"));
    EXPECT_EQ(registry.readText(KEY, "other"), "y");

    EXPECT_TRUE(registry.deleteValue(KEY, "value"));
    EXPECT_TRUE(registry.deleteValue("software\\morvane-test\\no such key", "value"));
}

TEST_F(WindowsRegistryTest, ValueOfAnotherTypeExistsButIsNoText) {
    const DWORD number = 7;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"software\\morvane-test\\registry", L"number",
                              REG_DWORD, &number, sizeof number),
              ERROR_SUCCESS);
    EXPECT_TRUE(registry.valueExists(KEY, "number"));
    EXPECT_EQ(registry.readText(KEY, "number"), std::nullopt);
}

}  // namespace
