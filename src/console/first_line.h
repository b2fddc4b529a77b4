#pragma once

#include <string>

#include "console/bounded_line.h"

// The first line of the file, as readBoundedLine takes it. Any file that
// can be read from its start will do: a pipe, a process substitution
// (/dev/fd/63), a device, as well as a regular file.
[[nodiscard]] LineRead readFirstLine(const std::string& path, std::string& line);
