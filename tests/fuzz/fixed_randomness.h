#pragma once

#include <sodium.h>

#include <array>
#include <cstdlib>

// Makes libsodium's random source give the same bytes on every call, so that
// every container this process writes has one salt and one nonce prefix: the
// seeds made by make_seeds then authenticate behind the header that the
// segments harness writes for itself. Call it before anything else touches
// libsodium.
inline void useFixedRandomness() {
    static constexpr std::array<unsigned char, randombytes_SEEDBYTES> FIXED_SEED{'m', 'o', 'r',
                                                                                 'v'};
    static randombytes_implementation fixed{
        [] { return "morvane-fuzz-fixed"; },
        [] {
            std::uint32_t value;
            randombytes_buf_deterministic(&value, sizeof value, FIXED_SEED.data());
            return value;
        },
        nullptr,
        nullptr,
        [](void* const buf, const size_t size) {
            randombytes_buf_deterministic(buf, size, FIXED_SEED.data());
        },
        nullptr,
    };
    if (randombytes_set_implementation(&fixed) != 0 || sodium_init() < 0) std::abort();
}
