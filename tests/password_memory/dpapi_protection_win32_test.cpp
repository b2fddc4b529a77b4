#include "platform/dpapi_protection_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(DpapiProtection, SealsAndUnsealsForTheCurrentUser) {
    DpapiProtection protection;
    std::string everyByte;
    for (int b = 0; b <= 255; ++b) everyByte += static_cast<char>(b);
    for (const std::string& secret : {std::string("hunter2"), std::string("密码"), everyByte}) {
        SCOPED_TRACE(secret.size());
        const auto sealed = protection.protect(bytesOf(secret));
        ASSERT_TRUE(sealed);
        EXPECT_GT(sealed->size(), secret.size());
        const std::vector<unsigned char> plain = bytesOf(secret);
        EXPECT_EQ(std::search(sealed->begin(), sealed->end(), plain.begin(), plain.end()),
                  sealed->end());

        const auto unsealed = protection.unprotect(*sealed);
        ASSERT_TRUE(unsealed);
        EXPECT_EQ(*unsealed, plain);
    }
}

TEST(DpapiProtection, RefusesWhatItDidNotSeal) {
    DpapiProtection protection;
    auto sealed = protection.protect(bytesOf("hunter2"));
    ASSERT_TRUE(sealed);
    sealed->back() ^= 1;
    EXPECT_EQ(protection.unprotect(*sealed), std::nullopt);
    EXPECT_EQ(protection.unprotect(bytesOf("old secret")), std::nullopt);
    EXPECT_EQ(protection.unprotect({}), std::nullopt);
}

}  // namespace
