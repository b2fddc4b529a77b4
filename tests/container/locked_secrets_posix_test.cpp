// Keys and passwords are held in memory that is locked, so that it is never
// written to swap, and left out of core dumps. Wiping them when they go is
// libsodium's part (sodium_free); what they leave elsewhere is the
// freed-block search's (tests/operations/secrets_wiped_test.cpp).
#include <gtest/gtest.h>

#include "container/secret_key.h"
#include "memory_mappings_posix.h"
#include "platform/locked_text.h"

namespace {

TEST(LockedSecrets, AreLockedAndLeftOutOfCoreDumps) {
    const SecretKey key;
    const LockedText password(std::string("a password long enough for the heap, 口令"));
    const struct {
        const char* what;
        const void* bytes;
    } cases[] = {{"a key", key.data()}, {"a password", password.view().data()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<MemoryMapping> mapping = mappingHolding(c.bytes);
        ASSERT_TRUE(mapping);
        EXPECT_TRUE(mapping->has("dd"));
        if (LOCKS_SHOW) {
            EXPECT_TRUE(mapping->has("lo"));
        }
    }
}

}  // namespace
