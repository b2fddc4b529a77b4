#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"

// Where the run writes its output: -o OUT, or beside FILE under the name
// that the save dialog suggests.
std::string outputTarget(const CommandLine& commandLine);

// Why the output may not go to `target`, as a line for standard error, or
// nothing when it may: --force is the leave to replace (see targetUse).
std::optional<std::string> targetRefusal(const std::string& target, bool force);
