#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

// Where a run writes the output of each of its files, in their order, or why
// it may not begin, as a line for complain(). -o names an existing folder,
// which the outputs go into, whether one file is given or many; with one
// file, -o that is not a folder (and does not end in a separator) is the
// output itself; without -o each output goes beside its input. In a folder,
// an output takes the name that the save dialog suggests, or with
// --restore-names the name its container was made from, or with --suffix
// its input's name and .enc (encrypt) or less it (decrypt). No two files of a
// run may go to one target, nor an output to one of the inputs, however
// spelled (same_files.h); a folder that -o names must exist, and so must
// the folder of each output (run_refusals.h).
struct OutputTargets {
    // None for verify, which writes nothing; an empty one for a file left
    // out of the run (an input that failed before it began).
    std::vector<std::string> paths;
    // Lines for complain(), one for each file without an output; the run
    // may not begin when there is any, and `paths` is then empty.
    std::vector<std::string> refusals;
};

// What -o means is told from all the files named, those left out too.
OutputTargets outputTargets(const CommandLine& commandLine, const std::vector<bool>& leftOut);

// Whether -o OUT names a folder by its form alone: it ends in a separator.
bool namesFolderByForm(const std::string& output);

// Why no output may take the name of `target`, whatever is there now, as a
// line for complain(), or nothing when one may: Windows keeps it for a
// device, or it has the form of our temporary files' names, which the
// sweep of leftovers removes (agreed_target.h).
std::optional<std::string> nameRefusal(const std::string& target);

// Why the output may not go to `target`, as a line for complain(), or
// nothing when it may: --force is the leave to replace (see targetUse); a
// name longer than its folder takes is refused whatever is there.
std::optional<std::string> targetRefusal(const std::string& target, bool force);

// Why no file can be made in the folder of `target`: it does not exist, is
// no folder, or may not be written in; as a line for complain(), with the
// system's reason, or nothing when one can.
std::optional<std::string> folderRefusal(const std::string& target);
