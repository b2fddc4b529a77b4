#pragma once

#include <string>

// What is typed on a terminal comes in the terminal's character set, as
// the locale names it (LC_CTYPE, from the environment); the program's text,
// and so the bytes a password is keyed from, is UTF-8, as the window types
// it on every system. Converts a line typed there to UTF-8 in place, wiping
// every other copy; false, with the line wiped, when it is no text in that
// character set. On Windows the console gives UTF-16, which is UTF-8 by
// then, and a UTF-8 or ASCII locale's bytes are taken as they are.
[[nodiscard]] bool typedTextToUtf8(std::string& line);

// The terminal's character set as the locale names it, such as GB18030.
std::string terminalCharacterSet();
