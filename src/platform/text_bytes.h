#pragma once

#include <span>
#include <string_view>

// The bytes of a text, as digests and ciphers take them: no terminator.
inline std::span<const unsigned char> textBytes(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}
