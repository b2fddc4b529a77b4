#include "cli/terminal_quoting.h"

#include <cstdio>

#include "cli/utf8_text.h"

namespace {

std::string escaped(const char* form, char32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, form, static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::string quotedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8StepAt(text, at);
        const char32_t c = step.character;
        if (!step.valid) {
            shown += escaped("\\x%02x", c);
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            shown += escaped("\\x%02x", c);
        } else if (c >= 0x80 && c <= 0x9F) {
            shown += escaped("\\u%04x", c);
        } else {
            shown.append(text.substr(at, step.length));
        }
        at += step.length;
    }
    return shown;
}
