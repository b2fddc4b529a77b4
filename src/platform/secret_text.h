#pragma once

#include <sodium.h>

#include <algorithm>
#include <span>
#include <string>

// Every secret the program holds, a password or a key, is wiped here, with
// libsodium's zeroing that no compiler leaves out.
inline void wipeSecret(std::span<unsigned char> secret) {
    sodium_memzero(secret.data(), secret.size());
}

// Wipes a secret held in a string and empties it.
template <typename Char>
void wipeSecret(std::basic_string<Char>& secret) {
    sodium_memzero(secret.data(), secret.size() * sizeof(Char));
    secret.clear();
}

// Wipes a secret held in a string when the scope ends.
class WipeOnExit {
  public:
    explicit WipeOnExit(std::string& secret) : secret_(secret) {}
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() { wipeSecret(secret_); }

  private:
    std::string& secret_;
};

// Appends to a secret without leaving a copy in the memory that the string
// gives up as it grows.
template <typename Char>
void appendToSecret(std::basic_string<Char>& secret, Char c) {
    if (secret.size() == secret.capacity()) {
        std::basic_string<Char> larger;
        larger.reserve(std::max<std::size_t>(64, 2 * secret.capacity()));
        larger.append(secret);
        wipeSecret(secret);
        secret.swap(larger);
    }
    secret.push_back(c);
}
