#pragma once

#include <cstddef>

#include "platform/locked_bytes.h"

// 32 bytes of key material in locked memory, wiped when they go, and never
// copied or moved: a cipher keeps a reference to its key. Throws
// std::bad_alloc when there is no memory for it.
class SecretKey {
  public:
    static constexpr std::size_t SIZE = 32;
    SecretKey() : bytes_(SIZE) {}
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }

  private:
    LockedBytes bytes_;
};
