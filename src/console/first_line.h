#pragma once

#include <string>

#include "console/bounded_line.h"

// The first line of the file, as readBoundedLine takes it. On POSIX any
// file that can be read from its start will do: a pipe, a process
// substitution (/dev/fd/63), a device, as well as a regular file. On
// Windows a file on a disk or a named pipe, never a device (NUL, CON...).
[[nodiscard]] LineRead readFirstLine(const std::string& path, std::string& line);
