#pragma once

#include <sodium.h>

#include <array>
#include <cstddef>

// 32 bytes of key material, wiped when they go, and never copied.
class SecretKey {
  public:
    static constexpr std::size_t SIZE = 32;
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }

  private:
    std::array<unsigned char, SIZE> bytes_{};
};
