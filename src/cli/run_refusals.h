#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

// Why a run may not begin, as lines for complain(), or none when it may:
// every check that can be made before the password is asked for, of every
// output of the run at once, so that a refused run (exit status 2) has
// written nothing. `targets` are the outputs, in the files' order
// (output_target.h), an empty one for a file left out, which has none. A run whose standard output
// holds its data and is one of the files it reads (same_files.h) is refused first, then one with
// outputs whose names no output may take, a line for each, then one whose
// outputs meet its inputs or each other; else each output that may not be
// written where it is planned has its own line.
std::vector<std::string> runRefusals(const CommandLine& commandLine,
                                     const std::vector<std::string>& targets);
