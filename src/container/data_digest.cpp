#include "container/data_digest.h"

#include <algorithm>
#include <array>

#include "platform/text_bytes.h"

namespace {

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

DataLeaf::DataLeaf() {
    crypto_generichash_blake2b_init_salt_personal(&state_, nullptr, 0, LEAF_SIZE, NO_SALT.data(),
                                                  LEAF_PERSONAL.data());
}

DataLeaf::~DataLeaf() {
    sodium_memzero(&state_, sizeof state_);
}

void DataLeaf::update(std::span<const unsigned char> piece) {
    crypto_generichash_blake2b_update(&state_, piece.data(), piece.size());
}

DataDigest::DataDigest(std::uint64_t total) {
    beginRoot(total);
}

DataDigest::DataDigest() = default;

// The leaves say whether a guess of the data is right, as the digest does.
DataDigest::~DataDigest() {
    for (LeafHash& hash : waiting_) sodium_memzero(hash.data(), hash.size());
}

void DataDigest::beginRoot(std::uint64_t total) {
    crypto_generichash_blake2b_init_salt_personal(&root_, nullptr, 0, ROOT_SIZE, NO_SALT.data(),
                                                  ROOT_PERSONAL.data());
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(total >> (8 * i));
    crypto_generichash_blake2b_update(&root_, length, sizeof length);
    rootBegun_ = true;
}

void DataDigest::learnTotal(std::uint64_t total) {
    beginRoot(total);
    for (LeafHash& hash : waiting_) {
        crypto_generichash_blake2b_update(&root_, hash.data(), hash.size());
        sodium_memzero(hash.data(), hash.size());
    }
    waiting_.clear();
}

void DataDigest::add(DataLeaf& leaf) {
    LeafHash hash{};
    static_assert(LEAF_SIZE == std::tuple_size_v<LeafHash>);
    crypto_generichash_blake2b_final(&leaf.state_, hash.data(), LEAF_SIZE);
    if (!rootBegun_) {
        waiting_.push_back(hash);
        sodium_memzero(hash.data(), hash.size());
        return;
    }
    crypto_generichash_blake2b_update(&root_, hash.data(), LEAF_SIZE);
}

void DataDigest::update(std::span<const unsigned char> piece) {
    while (!piece.empty()) {
        const std::size_t take = std::min(DATA_DIGEST_CHUNK - partialSize_, piece.size());
        partial_.update(piece.first(take));
        partialSize_ += take;
        piece = piece.subspan(take);
        if (partialSize_ < DATA_DIGEST_CHUNK) return;
        add(partial_);
        partial_ = DataLeaf();
        partialSize_ = 0;
    }
}

std::string DataDigest::finish() {
    if (partialSize_ > 0) add(partial_);
    unsigned char digest[ROOT_SIZE];
    crypto_generichash_blake2b_final(&root_, digest, ROOT_SIZE);
    char hex[2 * ROOT_SIZE + 1];
    sodium_bin2hex(hex, sizeof hex, digest, ROOT_SIZE);
    std::string text(hex, 2 * ROOT_SIZE);
    // The digest of a password stands for it: no copy stays on the stack.
    sodium_memzero(digest, sizeof digest);
    sodium_memzero(hex, sizeof hex);
    return text;
}

std::string dataDigest(std::span<const unsigned char> bytes) {
    DataDigest digest(bytes.size());
    digest.update(bytes);
    return digest.finish();
}

std::string passwordDigest(std::string_view password) {
    return dataDigest(textBytes(password));
}
