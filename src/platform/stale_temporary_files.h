#pragma once

#include <string>

// Removes the temporary files of ours in the folder of `place` that a run
// left there which no longer has them: one killed outright (SIGKILL, the
// task manager, a power cut) had no chance to. Only this user's regular
// files go, never a link or a folder. On POSIX a run locks its file while
// it is open, and only a file that can be locked goes, however its name's
// process id looks from here (the run may be in another PID namespace, or
// on another computer that shares the folder); a file whose process is
// seen to run stays too. On Windows the file of a process that runs stays.
void removeStaleTemporaryFiles(const std::string& place);
