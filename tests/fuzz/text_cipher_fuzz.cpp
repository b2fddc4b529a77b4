// TextCipher::decipherFromHex on any key and any text, as a registry value
// the program did not write could hold; and the round trip of that text as a
// plain text under that key. The input's first byte is the key's length, the
// key follows, and the rest is the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "password_memory/text_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view key = input.substr(1, std::min<std::size_t>(data[0], size - 1));
    const std::string_view text = input.substr(1 + key.size());

    const TextCipher cipher;
    const std::string plain = cipher.decipherFromHex(text, key);
    const std::size_t digits = text.size() - std::count(text.begin(), text.end(), ',');
    if (plain.size() != (digits + 1) / 2) __builtin_trap();

    const std::string hexText = cipher.encipherToHex(text, key);
    if (hexText.size() != 3 * text.size() || cipher.decipherFromHex(hexText, key) != text) {
        __builtin_trap();
    }
    return 0;
}
