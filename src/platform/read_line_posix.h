#pragma once

#include <string>

// Reads from the file up to the first "\n" or "\r\n" into `line`, without
// it, one byte at a time: nothing past the line is taken, and no buffer but
// `line` ever holds what may be a password. End of input ends the line too.
[[nodiscard]] bool readLine(int fd, std::string& line);
