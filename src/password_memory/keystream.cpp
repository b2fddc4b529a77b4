#include "password_memory/keystream.h"

#include <utility>

namespace {

// The cipher's 1-based cell n.
unsigned char& cell(CipherState& state, unsigned n) {
    return state[n - 1];
}

}  // namespace

CipherState shuffledState(std::string_view key) {
    CipherState state;
    for (unsigned n = 1; n <= 256; ++n) cell(state, n) = static_cast<unsigned char>(n - 1);

    // The key repeats every key.size() cells; an empty key gives zeros, and
    // bytes past the 256th never take part.
    unsigned j = 0;
    for (unsigned n = 1; n <= 256; ++n) {
        const unsigned keyByte =
            key.empty() ? 0 : static_cast<unsigned char>(key[(n - 1) % key.size()]);
        j = ((j + cell(state, n) + keyByte) % 256) + 1;
        std::swap(cell(state, n), cell(state, j));
    }
    return state;
}

unsigned char Keystream::next() {
    i_ = ((i_ + 1) % 256) + 1;
    j_ = ((j_ + cell(state_, i_)) % 256) + 1;
    std::swap(cell(state_, i_), cell(state_, j_));
    const unsigned t = ((cell(state_, i_) + (cell(state_, j_) % 256)) % 256) + 1;
    return cell(state_, t);
}
