#include "container/secret_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace {

// The keys of an operation live on its stack, out of reach of a scan of
// freed heap blocks: what a key leaves behind is looked at in storage that
// outlives it.
TEST(SecretKey, LeavesZeroesWhereItWas) {
    alignas(SecretKey) unsigned char storage[sizeof(SecretKey)];
    SecretKey* key = new (storage) SecretKey;
    std::fill_n(key->data(), SecretKey::SIZE, 0xA5);
    key->~SecretKey();
    EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage),
                            [](unsigned char b) { return b == 0; }));
}

}  // namespace
