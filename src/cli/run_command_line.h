#pragma once

#include <string>
#include <vector>

// Runs morvane-cli with the arguments after its own name, as UTF-8 text, and
// returns its exit status (cli/exit_status.h).
int runCommandLine(const std::vector<std::string>& arguments);
