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

// What the remembered password's start-up tells apart: a sealed secret,
// even one this user cannot open, from the plainly enciphered text of older
// values.
TEST(DpapiProtection, TellsSealedBytesFromOthers) {
    DpapiProtection protection;
    const auto sealed = protection.protect(bytesOf("hunter2"));
    ASSERT_TRUE(sealed);
    std::vector<unsigned char> damagedBody = *sealed;
    damagedBody.back() ^= 1;
    ASSERT_EQ(protection.unprotect(damagedBody), std::nullopt);
    std::vector<unsigned char> damagedHeader = *sealed;
    damagedHeader[4] ^= 1;
    const std::vector<unsigned char> headerOnly(sealed->begin(), sealed->begin() + 20);
    const std::vector<unsigned char> headerCut(sealed->begin(), sealed->begin() + 19);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool sealed;
    };
    const Case cases[] = {
        {"intact", *sealed, true},
        {"body damaged", damagedBody, true},
        {"header only", headerOnly, true},
        {"header damaged", damagedHeader, false},
        {"header cut short", headerCut, false},
        {"plain text", bytesOf("old secret"), false},
        {"plain text of header length", bytesOf("a password of twenty"), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(protection.isSealed(c.bytes), c.sealed);
    }
}

}  // namespace
