#include "password_memory/text_cipher.h"

#include "password_memory/keystream.h"

namespace {

constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

std::string hexPair(unsigned char byte) {
    return {HEX_DIGITS[byte >> 4], HEX_DIGITS[byte & 15]};
}

std::uint64_t hexValue(std::string_view text) {
    std::uint64_t value = 0;
    for (char c : text) value = value * 16 + static_cast<std::uint64_t>(digitValue(c));
    return value;
}

std::string TextCipher::encipherToHex(std::string_view plain, std::string_view key) const {
    Keystream keystream(shuffledState(key));
    std::string hexText;
    hexText.reserve(plain.size() * 3);
    for (char c : plain) {
        hexText += hexPair(static_cast<unsigned char>(c) ^ keystream.next());
        hexText += ',';
    }
    return hexText;
}

std::string TextCipher::decipherFromHex(std::string_view hexText, std::string_view key) const {
    std::string digits;
    digits.reserve(hexText.size());
    for (char c : hexText) {
        if (c != ',') digits += c;
    }

    Keystream keystream(shuffledState(key));
    std::string plain;
    plain.reserve((digits.size() + 1) / 2);
    // An odd count leaves a last piece of one digit, which still gives a byte.
    for (std::size_t start = 0; start < digits.size(); start += 2) {
        const auto byte =
            static_cast<unsigned char>(hexValue(std::string_view(digits).substr(start, 2)) & 0xFF);
        plain += static_cast<char>(byte ^ keystream.next());
    }
    return plain;
}
