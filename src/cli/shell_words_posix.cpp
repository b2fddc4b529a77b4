#include <string_view>

#include "cli/shell_words.h"

namespace {

// What bash takes as part of a plain word wherever it stands; every byte
// beyond ASCII is a part of a name's characters, which bash passes on.
bool plainInAWord(char c) {
    constexpr std::string_view PLAIN = "_-+=.,:/@%";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           PLAIN.find(c) != std::string_view::npos || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

const char* const TAR_TO_STANDARD_OUTPUT = "tar c";

std::string shellWord(const std::string& name) {
    bool plain = !name.empty();
    for (const char c : name) plain = plain && plainInAWord(c);
    if (plain) return name;
    // Nothing is special between single quotes but the quote itself, which
    // ends them, is given between double quotes, and begins them again: a
    // backslash would be shown escaped (terminal_quoting.h), and so be
    // typed twice.
    std::string quoted = "'";
    for (const char c : name) quoted += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
    return quoted + "'";
}
