#pragma once

#include <string>
#include <string_view>

// Reads standard input up to the first line end into `line`, without that
// line end; the rest of the input stays unread. A line end is "\n" or
// "\r\n"; an input without one is read whole. False when it cannot be read.
// The caller wipes `line`, which may hold a secret.
[[nodiscard]] bool readStandardInputLine(std::string& line);

// The program's text is UTF-8. It goes out as UTF-8 bytes when the stream is
// redirected, and in the console's own terms when it is a console.
void writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);

// True when standard error is a terminal (a console on Windows), where a
// line of progress is worth drawing.
bool standardErrorIsTerminal();
