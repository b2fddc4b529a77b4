#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/exit_status.h"

// How a file fails that the run cannot work on, as the operation would have
// failed on it: a line for complain() and the file's exit status.
struct InputFailure {
    std::string line;
    ExitStatus status;
};

// What is wrong with each input, in the files' order, found before the
// password is asked for, so that no one types a password, nor waits for its
// key, to learn that a file is missing. Each input must be a regular file
// (a folder is said to be one, and to encrypt, with the command that seals
// one), which can be opened; to decrypt or verify, one whose header is a
// container's, which is read without a key. Standard input is not looked
// at. The operations check each again as they open it: this only tells
// sooner.
std::vector<std::optional<InputFailure>> inputFailures(const CommandLine& commandLine);
