#pragma once

#include <string>

// Removes the temporary files of ours in the folder of `place` that a
// process left there which no longer runs: one killed outright (SIGKILL, the
// task manager, a power cut) had no chance to. Only this user's regular
// files go, never a link or a folder, nor the file of a process that runs.
void removeStaleTemporaryFiles(const std::string& place);
