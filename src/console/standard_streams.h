#pragma once

#include <string>
#include <string_view>

#include "console/bounded_line.h"

// Reads standard input up to the first line end into `line`, without that
// line end, as readBoundedLine takes it; the rest of the input stays
// unread. For standard input that is not a terminal: a terminal is read
// with readHiddenLine, which does not show what is typed.
[[nodiscard]] LineRead readStandardInputLine(std::string& line);

// The program's text is UTF-8. It goes out as UTF-8 bytes when the stream is
// redirected, and in the console's own terms when it is a console.
void writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);

// True when standard input is a terminal (a console on Windows).
bool standardInputIsTerminal();
// True when standard error is a terminal, where a line of progress is worth
// drawing.
bool standardErrorIsTerminal();
