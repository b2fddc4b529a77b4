#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "container/header.h"
#include "container/secret_key.h"

// Seals and opens the segments of one container. Each segment is sealed on
// its own, with its index and whether it ends the stream in its nonce, so
// segments are sealed and opened in any order and on any thread, and one
// moved, swapped, cut off or added fails its tag.
class SegmentCipher {
  public:
    // Keeps a reference to the key, which must outlive it.
    SegmentCipher(const SecretKey& payloadKey, const Header& header);

    // Writes plain.size() bytes of ciphertext and then the tag.
    void seal(std::uint64_t index, bool last, std::span<const unsigned char> plain,
              unsigned char* sealed) const;
    // Opens ciphertext and tag into `plain`, which has room for
    // sealed.size() - SEGMENT_TAG_SIZE bytes. The tag is checked before a
    // byte is decrypted; false when it fails.
    [[nodiscard]] bool open(std::uint64_t index, bool last, std::span<const unsigned char> sealed,
                            unsigned char* plain) const;

  private:
    using Nonce = std::array<unsigned char, 24>;
    Nonce nonce(std::uint64_t index, bool last) const;

    const SecretKey& key_;
    std::array<unsigned char, NONCE_PREFIX_SIZE> prefix_{};
};
