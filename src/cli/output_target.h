#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

// Where a run writes the output of each of its files, in their order, or why
// it may not begin, as a line for standard error. One file goes to -o OUT;
// into the folder -o DIR/ when OUT ends in a separator; with several files
// -o must name an existing folder, which they all go into; without -o each
// goes beside its input. In a folder, an output takes the name that the
// save dialog suggests. No two files of a run may go to one target.
struct OutputTargets {
    std::vector<std::string> paths;  // none for verify, which writes nothing
    std::optional<std::string> refusal;
};

OutputTargets outputTargets(const CommandLine& commandLine);

// Whether -o OUT names a folder by its form alone: it ends in a separator.
bool namesFolderByForm(const std::string& output);

// Why the output may not go to `target`, as a line for standard error, or
// nothing when it may: --force is the leave to replace (see targetUse).
std::optional<std::string> targetRefusal(const std::string& target, bool force);
