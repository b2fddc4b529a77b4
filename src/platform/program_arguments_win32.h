#pragma once

#include <string>
#include <vector>

// The process's arguments after the program's own path, as Windows splits the
// command line.
std::vector<std::string> programArguments();
