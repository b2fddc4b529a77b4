#pragma once

#include <optional>
#include <string>
#include <string_view>

// The temporary files of ours are named ".morvane-PID-N.tmp": the id of the
// process that made it and a number of that process's own, so that anyone
// can tell whose a file is, and the stale sweep whether its maker still runs.

// The name of the `number`th temporary file that process `process` makes.
std::string temporaryFileName(unsigned long process, unsigned long number);

// Every such name and some others, in the wildcards of a Windows search.
std::string temporaryFilePattern();

// The id of the process that made the temporary file of ours with this
// name, or nothing when the name is no such one.
std::optional<unsigned long> temporaryFileProcess(std::string_view name);
