/*
 * Decodes UTF-8 one step at a time, and the whole-text functions advance by each step's length. A
 * malformed byte becomes an invalid step of length one, so a scan moves forward on any input and
 * takes up again at the next byte.
 */
#include "cli/utf8_text.h"

namespace {

// The smallest character that each length of sequence may hold: a shorter
// form than needed is a second spelling of one character, never taken.
constexpr char32_t LEAST_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};

// C0 and C1 could only begin overlong forms, and F5 upwards only values beyond U+10FFFF, so they
// lead nothing, like continuation bytes.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

Utf8Step utf8StepAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const Utf8Step stray{lead, 1, false};
    const std::size_t length = sequenceLength(lead);
    if (length == 0 || at + length > text.size()) return stray;
    // The shift leaves the lead byte's data bits: for E2 82 AC the mask is 0x0F, giving 2, then
    // 0x82, then 0x20AC.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return stray;
        character = character << 6 | (next & 0x3F);
    }
    // Lead bytes alone do not rule these out: E0 80 AF decodes to 0x2F, below 0x800, and ED A0 80
    // to the surrogate 0xD800.
    if (character < LEAST_FOR_LENGTH[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
        return stray;
    }
    return {character, length, true};
}

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8StepAt(text, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

std::size_t terminalColumns(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

std::size_t terminalColumns(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8StepAt(text, at);
        // An invalid byte carries its own value, at most 0xFF, and so counts as one column.
        count += terminalColumns(step.character);
        at += step.length;
    }
    return count;
}
