#include "data_digest.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "parallel_for.h"

namespace {

constexpr std::size_t CHUNK_SIZE = std::size_t{1} << 20;
constexpr std::size_t LEAF_SIZE = 32;
constexpr std::size_t ROOT_SIZE = 16;

using Personal = std::array<unsigned char, crypto_generichash_blake2b_PERSONALBYTES>;

// Distinct personalisation keeps a leaf from ever being taken for a root.
constexpr Personal personal(const char (&name)[13]) {
    Personal result{};
    for (std::size_t i = 0; i < 12; ++i) result[i] = static_cast<unsigned char>(name[i]);
    return result;
}

constexpr Personal LEAF_PERSONAL = personal("morvane-leaf");
constexpr Personal ROOT_PERSONAL = personal("morvane-root");
constexpr std::array<unsigned char, crypto_generichash_blake2b_SALTBYTES> NO_SALT{};

}  // namespace

std::string dataDigest(std::span<const unsigned char> bytes) {
    const std::size_t chunks = (bytes.size() + CHUNK_SIZE - 1) / CHUNK_SIZE;
    std::vector<unsigned char> leaves(chunks * LEAF_SIZE);
    parallelFor(chunks, [&](std::size_t i) {
        const std::size_t start = i * CHUNK_SIZE;
        const auto chunk = bytes.subspan(start, std::min(CHUNK_SIZE, bytes.size() - start));
        crypto_generichash_blake2b_salt_personal(&leaves[i * LEAF_SIZE], LEAF_SIZE, chunk.data(),
                                                 chunk.size(), nullptr, 0, NO_SALT.data(),
                                                 LEAF_PERSONAL.data());
    });

    unsigned char length[8];
    const std::uint64_t total = bytes.size();
    for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(total >> (8 * i));

    crypto_generichash_blake2b_state root;
    crypto_generichash_blake2b_init_salt_personal(&root, nullptr, 0, ROOT_SIZE, NO_SALT.data(),
                                                  ROOT_PERSONAL.data());
    crypto_generichash_blake2b_update(&root, length, sizeof length);
    crypto_generichash_blake2b_update(&root, leaves.data(), leaves.size());
    unsigned char digest[ROOT_SIZE];
    crypto_generichash_blake2b_final(&root, digest, ROOT_SIZE);

    char hex[2 * ROOT_SIZE + 1];
    sodium_bin2hex(hex, sizeof hex, digest, ROOT_SIZE);
    return std::string(hex, 2 * ROOT_SIZE);
}
