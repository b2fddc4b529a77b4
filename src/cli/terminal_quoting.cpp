#include "cli/terminal_quoting.h"

#include <cstdio>

#include "cli/utf8_text.h"

namespace {

// The escapes' mark, and how it is shown where it stands for itself.
#ifdef _WIN32
constexpr char MARK = '<';
constexpr std::string_view MARK_SHOWN = "<x3c>";
#else
constexpr char MARK = '\\';
constexpr std::string_view MARK_SHOWN = "\\\\";
#endif

std::string escape(std::string_view body) {
    std::string shown(1, MARK);
    shown.append(body);
#ifdef _WIN32
    shown += '>';
#endif
    return shown;
}

std::string hexEscape(const char* form, char32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, form, static_cast<unsigned>(value));
    return escape(text);
}

// Characters that a terminal shows as nothing, or that change how it lays
// out what follows: zero-width ones, the direction marks, embeddings,
// overrides and isolates, the line and paragraph separators, the byte
// order mark.
bool invisibleOrReordering(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::string shownStep(std::string_view text, std::size_t at, const Utf8Step& step) {
    const char32_t c = step.character;
    if (!step.valid) return hexEscape("x%02x", c);
    if (c == static_cast<unsigned char>(MARK)) return std::string(MARK_SHOWN);
    if (c == '\r') return escape("r");
    if (c == '\n') return escape("n");
    if (c == '\t') return escape("t");
    if (c < 0x20 || c == 0x7F) return hexEscape("x%02x", c);
    if ((c >= 0x80 && c <= 0x9F) || invisibleOrReordering(c)) return hexEscape("u%04x", c);
    return std::string(text.substr(at, step.length));
}

}  // namespace

std::vector<std::string> quotedPieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8StepAt(text, at);
        pieces.push_back(shownStep(text, at, step));
        at += step.length;
    }
    return pieces;
}

std::string quotedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const std::string& piece : quotedPieces(text)) shown += piece;
    return shown;
}
