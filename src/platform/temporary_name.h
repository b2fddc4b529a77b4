#pragma once

#include <optional>
#include <string_view>

// The id of the process that made the temporary file of ours with this
// name, ".morvane-PID-N.tmp", or nothing when the name is no such one.
std::optional<unsigned long> temporaryFileProcess(std::string_view name);
