#pragma once

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class ParallelWorkers;

inline constexpr std::size_t DATA_DIGEST_CHUNK = std::size_t{1} << 20;

// dataDigest of bytes that arrive in pieces, in order: a two-level BLAKE2b
// tree (docs/FORMAT.md) whose leaves, one per chunk, are hashed in parallel.
// Holds one unfinished chunk's state between pieces, so the pieces may
// start and end anywhere, and the memory is the same for any length.
class DataDigest {
  public:
    // `total` is the length of all the pieces together, which the root
    // hashes first.
    explicit DataDigest(std::uint64_t total);

    void update(std::span<const unsigned char> piece, ParallelWorkers& workers);
    // 32 lowercase hexadecimal digits.
    std::string finish();

  private:
    void addLeaf(const unsigned char* leaf);
    void finishPartial();

    crypto_generichash_blake2b_state root_;
    crypto_generichash_blake2b_state partial_;  // the chunk that the last piece began
    std::size_t partialSize_ = 0;
};

// The digest of bytes held whole: a password, a test's data.
std::string dataDigest(std::span<const unsigned char> bytes);
