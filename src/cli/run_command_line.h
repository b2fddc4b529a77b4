#pragma once

#include <string>
#include <vector>

// Runs morvane-cli with the arguments after its own name, as UTF-8 text, and
// returns its exit status: 0 on success, 1 on any error, bad usage included.
int runCommandLine(const std::vector<std::string>& arguments);
