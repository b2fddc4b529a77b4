#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"

// A container allows each standard stream (STANDARD_STREAM) in one direction
// only. Its first segment, which holds the data's digest, is sealed last and
// written in its place at the start, so encryption may read a pipe but
// writes a file; its whole is checked before any of its data is given out,
// so decryption may write to a pipe but reads a file, which it reads again
// to do so. Why the command line asks for what cannot be done, as a line for
// complain(), or nothing.
std::optional<std::string> streamRefusal(const CommandLine& commandLine);
