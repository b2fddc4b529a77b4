#pragma once

#include <string>

// A name as the user's shell takes it as one word, quoted where it holds
// what the shell would read otherwise: bash's on POSIX, cmd's on Windows.
std::string shellWord(const std::string& name);

// How tar is told to write the archive it makes to standard output: GNU
// tar does by default, Windows' own tar writes to a tape drive unless told.
extern const char* const TAR_TO_STANDARD_OUTPUT;
