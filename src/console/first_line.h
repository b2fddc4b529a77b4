#pragma once

#include <string>
#include <system_error>

#include "console/bounded_line.h"

// The first line of the file, as readBoundedLine takes it. On POSIX any
// file that can be read from its start will do: a pipe, a process
// substitution (/dev/fd/63), a device, as well as a regular file. On
// Windows a file on a disk or a named pipe, never a device (NUL, CON...).
// Unreadable, and `reason` says why, when it cannot be opened or read.
[[nodiscard]] LineRead readFirstLine(const std::string& path, std::string& line,
                                     std::error_code& reason);
