#pragma once

#include <sodium.h>

#include <algorithm>
#include <string>

// Wipes a secret held in a string and empties it.
template <typename Char>
void wipeSecret(std::basic_string<Char>& secret) {
    sodium_memzero(secret.data(), secret.size() * sizeof(Char));
    secret.clear();
}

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
