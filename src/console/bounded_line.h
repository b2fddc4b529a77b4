#pragma once

#include <cstddef>
#include <string>

#include "platform/secret_text.h"

// The longest line taken as a password: far beyond any that is typed or
// kept, and small enough that an input with no line end (/dev/zero, a file
// of hundreds of megabytes) costs next to nothing before it is refused.
inline constexpr std::size_t LONGEST_LINE = 64 * 1024;

enum class LineRead { Read, TooLong, Unreadable };

// Reads up to the first "\n" into `line`, without it or a "\r" before it;
// the end of the input ends the line too. `next(c)` gives one byte at a
// time: 1 when it put one in c, 0 at the end, -1 when reading failed.
// Reading stops as soon as the line is longer than LONGEST_LINE, and a line
// that is not taken is wiped.
template <typename NextByte>
[[nodiscard]] LineRead readBoundedLine(NextByte next, std::string& line) {
    line.clear();
    for (;;) {
        char c = 0;
        const int got = next(c);
        if (got < 0) {
            wipeSecret(line);
            return LineRead::Unreadable;
        }
        if (got == 0 || c == '\n') break;
        // One byte beyond the longest line may yet be the "\r" of its end.
        if (line.size() > LONGEST_LINE) {
            wipeSecret(line);
            return LineRead::TooLong;
        }
        appendToSecret(line, c);
        c = 0;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > LONGEST_LINE) {
        wipeSecret(line);
        return LineRead::TooLong;
    }
    return LineRead::Read;
}
