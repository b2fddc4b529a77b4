#pragma once

#include <string>

#include "console/bounded_line.h"

// Reads from the file up to the first "\n" or "\r\n" into `line`, without
// it, one byte at a time: nothing past the line is taken, and no buffer but
// `line` ever holds what may be a password.
[[nodiscard]] LineRead readLine(int fd, std::string& line);
