#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

enum class ConsoleLine {
    Read,
    // Ended by Ctrl+C: whatever was typed before it is no line.
    Cancelled,
    Unreadable,
};

// One read of what the console's user types, as ReadConsoleW makes it: up to
// `size` characters into `piece`, their count in `got`. False when the read
// failed, its reason in GetLastError().
using ConsoleRead = std::function<bool(wchar_t* piece, DWORD size, DWORD& got)>;

// Reads one line that the console's user types, up to Enter, into `line` as
// UTF-8 without its line end; every UTF-16 copy is wiped. Unreadable when the
// handle is no console or cannot be read.
[[nodiscard]] ConsoleLine readConsoleLine(HANDLE console, std::string& line);
// The same, from the reads that `read` makes.
[[nodiscard]] ConsoleLine readConsoleLine(const ConsoleRead& read, std::string& line);

// Writes UTF-8 text to a console in UTF-16, so that it shows whatever the
// console's code page.
bool writeConsoleText(HANDLE console, std::string_view text);
