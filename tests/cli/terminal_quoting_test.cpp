#include "cli/terminal_quoting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An escape as the system shows it: after a backslash on POSIX; on
// Windows, where the backslash separates a path's parts, in brackets.
std::string escaped(const char* body) {
#ifdef _WIN32
    return std::string(1, '<').append(body).append(1, '>');
#else
    return std::string(1, '\\').append(body);
#endif
}

// Each name is shown distinctly and with nothing that a terminal obeys or
// lays out unseen: each character that needs one becomes its escape.
TEST(TerminalQuoting, ShowsEachCharacterThatATerminalWouldObeyAsAnEscape) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> shown;  // in parts, joined
    } cases[] = {
        {"plain text, Chinese too", "已加密_plan (2).xls", {"已加密_plan (2).xls"}},
        {"a line feed, a carriage return, a tab",
         "a\nb\rc\td",
         {"a", escaped("n"), "b", escaped("r"), "c", escaped("t"), "d"}},
        {"an escape sequence", "a\x1b[2Kb", {"a", escaped("x1b"), "[2Kb"}},
        {"a control character and DEL", "\x01\x7f", {escaped("x01"), escaped("x7f")}},
        {"C1 controls: U+0080, CSI U+009B, U+009F",
         "\u0080a\u009b2Kb\u009f",
         {escaped("u0080"), "a", escaped("u009b"), "2Kb", escaped("u009f")}},
        {"a byte that begins nothing", "a\xff", {"a", escaped("xff")}},
        {"a stray continuation byte", "a\x80", {"a", escaped("x80")}},
        {"a sequence cut short", "a\xe4\xb8", {"a", escaped("xe4"), escaped("xb8")}},
        {"an overlong slash", "\xc0\xaf", {escaped("xc0"), escaped("xaf")}},
        {"an encoded surrogate", "\xed\xa0\x80", {escaped("xed"), escaped("xa0"), escaped("x80")}},
        {"right-to-left override",
         "已加密_a\u202egpj.exe",
         {"已加密_a", escaped("u202e"), "gpj.exe"}},
        {"the other embeddings and overrides",
         "\u202a\u202b\u202c\u202d",
         {escaped("u202a"), escaped("u202b"), escaped("u202c"), escaped("u202d")}},
        {"the isolates",
         "\u2066\u2067\u2068\u2069",
         {escaped("u2066"), escaped("u2067"), escaped("u2068"), escaped("u2069")}},
        {"line and paragraph separators",
         "a\u2028b\u2029c",
         {"a", escaped("u2028"), "b", escaped("u2029"), "c"}},
        {"zero-width characters and direction marks",
         "\u200b\u200c\u200d\u200e\u200f",
         {escaped("u200b"), escaped("u200c"), escaped("u200d"), escaped("u200e"),
          escaped("u200f")}},
        {"a byte order mark", "\ufeffa", {escaped("ufeff"), "a"}},
        {"their neighbours, which stay",
         "\u00a0\u200a\u2027\u2065\u206a\ufefe",
         {"\u00a0\u200a\u2027\u2065\u206a\ufefe"}},
#ifdef _WIN32
        {"a path's separators stay", "C:\\dir\\a/b", {"C:\\dir\\a/b"}},
        {"the escapes' own mark", "a<x1b>b", {"a<x3c>x1b>b"}},
#else
        {"a backslash", "a\\b", {"a\\\\b"}},
        {"a name spelled like an escape", "a\\x1bb", {"a\\\\x1bb"}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string shown;
        for (const std::string& part : c.shown) shown += part;
        EXPECT_EQ(quotedForTerminal(c.text), shown);
    }
}

// Names that differ are shown differently, however one is spelled to look
// like another's escapes.
TEST(TerminalQuoting, DistinctNamesAreShownDistinctly) {
    const std::vector<std::string> names = {
        "a\x1b[", "a\\x1b[", "a<x1b>[", "a\\\\x1b[", "a<x3c>x1b>[", "a\xff",   "a\\xff",
        "a<xff>", "a\u00ff", "a\u0080", "a\x80",     "a\\u0080",    "a\u202e", "a\\u202e",
    };
    for (const std::string& first : names) {
        for (const std::string& second : names) {
            if (first == second) continue;
            EXPECT_NE(quotedForTerminal(first), quotedForTerminal(second))
                << first << " and " << second;
        }
    }
}

// Each piece is one character or byte of the text, or its whole escape.
TEST(TerminalQuoting, PiecesAreWholeCharactersAndEscapes) {
    EXPECT_EQ(quotedPieces("二\x1b\u202e."),
              (std::vector<std::string>{"二", escaped("x1b"), escaped("u202e"), "."}));
}

}  // namespace
