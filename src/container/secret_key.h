#pragma once

#include <array>
#include <cstddef>

#include "platform/secret_text.h"

// 32 bytes of key material, wiped when they go, and never copied.
class SecretKey {
  public:
    static constexpr std::size_t SIZE = 32;
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { wipeSecret(bytes_); }

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }

  private:
    std::array<unsigned char, SIZE> bytes_{};
};
