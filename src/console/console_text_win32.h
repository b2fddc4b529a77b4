#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Reads one line that the console's user types, up to Enter, into `line` as
// UTF-8 without its line end; every UTF-16 copy is wiped. False when the
// handle is no console or cannot be read.
[[nodiscard]] bool readConsoleLine(HANDLE console, std::string& line);

// Writes UTF-8 text to a console in UTF-16, so that it shows whatever the
// console's code page.
bool writeConsoleText(HANDLE console, std::string_view text);
