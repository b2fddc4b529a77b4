#pragma once

#include <windows.h>

#include <string>

#include "console/bounded_line.h"

// Reads from a file or pipe up to the first "\n" or "\r\n" into `line`,
// without it, one byte at a time: nothing past the line is taken, and no
// buffer but `line` ever holds what may be a password. A pipe whose writer
// has gone has simply ended.
[[nodiscard]] LineRead readHandleLine(HANDLE handle, std::string& line);
