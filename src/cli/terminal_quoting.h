#pragma once

#include <string>
#include <string_view>

// A name as the console tool shows it: a terminal obeys the control
// characters in what it is given (a carriage return, an escape sequence that
// moves the cursor, erases a line or hides what follows), so a file named
// with them could rewrite the lines around it, a message of success among
// them. Each control character (C0, DEL, and C1, U+0080 to U+009F) and each
// byte that is not UTF-8 is shown as a visible escape instead: \r, \n, \t,
// \x1b, \u009b, \xff. Everything else, Chinese too, stays as it is, and
// text that has been through this once comes through again unchanged.
std::string quotedForTerminal(std::string_view text);
