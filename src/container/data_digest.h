#pragma once

#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t DATA_DIGEST_CHUNK = std::size_t{1} << 20;

class DataDigest;

// The leaf of one chunk, whose bytes may come in pieces from different
// places: the end of one segment of a container and the start of the next.
// Its state keeps the last bytes it was given, so it is wiped when it goes.
class DataLeaf {
  public:
    DataLeaf();
    DataLeaf(const DataLeaf&) = default;
    DataLeaf& operator=(const DataLeaf&) = default;
    ~DataLeaf();

    void update(std::span<const unsigned char> piece);

  private:
    friend class DataDigest;
    crypto_generichash_blake2b_state state_;
};

// dataDigest of bytes that arrive in pieces, in order: a two-level BLAKE2b
// tree (docs/FORMAT.md) of one leaf per chunk. Holds one unfinished chunk's
// state between pieces, so the pieces may start and end anywhere, and the
// memory is the same for any length. The leaves of whole chunks may be
// hashed elsewhere, on other threads, and added in order.
class DataDigest {
  public:
    // `total` is the length of all the pieces together, which the root
    // hashes first.
    explicit DataDigest(std::uint64_t total);
    // For pieces whose total is learnt only at their end (a pipe's): the
    // leaves wait, 32 bytes a chunk (32 MiB for a TiB), until learnTotal()
    // begins the root with the total.
    DataDigest();
    DataDigest(const DataDigest&) = delete;
    DataDigest& operator=(const DataDigest&) = delete;
    ~DataDigest();
    // Before finish(), for a digest made without its total.
    void learnTotal(std::uint64_t total);

    void update(std::span<const unsigned char> piece);
    // Puts the leaf of the next chunk into the root, once it was given the
    // whole chunk: for bytes that are hashed where they are made, on the
    // threads that make them. A digest takes its bytes this way or through
    // update(), not both.
    void add(DataLeaf& leaf);
    // 32 lowercase hexadecimal digits.
    std::string finish();

  private:
    using LeafHash = std::array<unsigned char, 32>;

    void beginRoot(std::uint64_t total);

    crypto_generichash_blake2b_state root_;
    bool rootBegun_ = false;
    std::vector<LeafHash> waiting_;  // until the root is begun
    DataLeaf partial_;               // the chunk that the last piece began
    std::size_t partialSize_ = 0;
};

// The digest of bytes held whole: a password, a test's data.
std::string dataDigest(std::span<const unsigned char> bytes);
// The digest of a password's bytes, as the records hold it.
std::string passwordDigest(std::string_view password);
