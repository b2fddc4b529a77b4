#pragma once

#include <string>
#include <vector>

// What one run of the built morvane-cli did.
struct CliRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// Runs the built morvane-cli with these arguments (UTF-8) and `input` on its
// standard input, without a terminal, and waits for it to end.
CliRun runMorvaneCli(const std::vector<std::string>& arguments, const std::string& input = {});
