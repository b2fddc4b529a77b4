#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

// Why the files of a run may not be written as planned, because two of
// them are one file, however they are spelled or linked, or nothing: an output that is one of the
// run's inputs (standard input too), with --force or not; two outputs that are one file; the
// password file that is standard input, which holds the data. As a line for complain(). Files are
// compared by what they are, their identity; an output that does not exist yet by its folder's
// identity and its name, as the file system compares names. `targets` are the outputs, in the
// files' order.
std::optional<std::string> sameFileRefusal(const CommandLine& commandLine,
                                           const std::vector<std::string>& targets);
