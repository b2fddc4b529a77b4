#pragma once

#include <string>

// Asks on the terminal and reads one line into `line`, without its line end,
// while the terminal shows nothing of what is typed. The terminal is the
// process's own, opened by its name (/dev/tty, else standard input when
// that is one; the console's CONIN$ and CONOUT$), so that standard input
// and output may be pipes meanwhile. False when the process has no
// terminal to ask on, or the terminal cannot be read. Ctrl+C at the
// prompt ends the process as Ctrl+C does, the terminal's echo given back
// first. The caller wipes `line`; every other copy is wiped here.
[[nodiscard]] bool readHiddenLine(const std::string& prompt, std::string& line);
