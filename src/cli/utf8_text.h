#pragma once

#include <cstddef>
#include <string_view>

// One step through UTF-8 text: the character at a place, or a byte there
// that begins none (a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, a sequence cut short), which is a step
// of its own.
struct Utf8Step {
    char32_t character = 0;  // the byte itself where `valid` is false
    std::size_t length = 1;
    bool valid = false;
};

Utf8Step utf8StepAt(std::string_view text, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// The columns a terminal gives the text: Han, kana, hangul and the
// full-width forms take two, every other character one.
std::size_t terminalColumns(std::string_view text);
std::size_t terminalColumns(char32_t character);
