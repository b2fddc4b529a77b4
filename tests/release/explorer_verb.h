#pragma once

#include <optional>
#include <string>

#include "platform/unique_handle_win32.h"

// The Explorer entry's command line for a file, as Explorer makes it from the
// entry's command: %1 becomes the file's full path; nothing else changes.
// Nothing when the entry has no command.
[[nodiscard]] std::optional<std::string> explorerCommandFor(const std::string& file);

// Starts a command line as the shell does, the program being the line's first
// (quoted) part; an empty handle when it does not start.
[[nodiscard]] UniqueKernelHandle startCommandLine(const std::string& commandLine);
