#pragma once

#include <array>
#include <string_view>

// The cipher's state array; 0-based cell c holds what the cipher's own
// 1-based arithmetic calls S[c + 1].
using CipherState = std::array<unsigned char, 256>;

// Key expansion and shuffle: the state every encipherment starts from.
CipherState shuffledState(std::string_view key);

// The stored-password keystream. Its running indexes are added 1-based, as the
// values already in users' registries were computed, so I visits only the odd
// 0-based cells and J runs one further than RC4's from the second byte on.
class Keystream {
  public:
    explicit Keystream(const CipherState& state) : state_(state) {}
    unsigned char next();

  private:
    CipherState state_;
    unsigned i_ = 0;  // 1-based, 0 before the first byte
    unsigned j_ = 0;
};
