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

// Why the data of decrypt -o - may not go to standard output, or nothing:
// standard output is a file that the run reads, one of its inputs or the
// password file (as `>> c.enc` or `1<> c.enc` make it), which the data
// would be written into. As a line for complain(). Anything else that
// standard output is takes data: a terminal, a pipe, another file.
std::optional<std::string> standardOutputRefusal(const CommandLine& commandLine);
