#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The stored password's own keystream cipher, written as hex-pair text ("0A,FF,").
// Values already in users' registries depend on its every detail: it keeps the
// original 1-based index arithmetic and so is not RC4, nor compatible with it.
class TextCipher {
  public:
    std::string encipherToHex(std::string_view plain, std::string_view key) const;
    std::string decipherFromHex(std::string_view hexText, std::string_view key) const;
};

// Two upper-case hexadecimal digits.
std::string hexPair(unsigned char byte);
// The number written by the hexadecimal digits of the text, either case. A
// character that is not a digit counts as 0; the program only reads what it wrote.
std::uint64_t hexValue(std::string_view text);
