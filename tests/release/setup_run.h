#pragma once

#include <windows.h>

#include <string>

// One run of an installer or uninstaller with the given command line, and of
// every process it starts: NSIS's uninstaller copies itself away and runs the
// copy, so that it can delete its own file, and ends at once.
struct SetupRun {
    // False when some process of the run was still going at the wait limit,
    // as one whose error dialog waits for a click would be; they are ended.
    bool ended = false;
    DWORD exitCode = 0;  // of the process started, once ended
    // GetLastError() of a run that could not even be started, else 0: told
    // apart from one that hung, which the failure says.
    DWORD startError = 0;
};
[[nodiscard]] SetupRun runSetup(const std::string& commandLine);

// The installer at this Windows path, silently, with more arguments after /S.
[[nodiscard]] SetupRun installSilently(const std::string& installer,
                                       const std::string& arguments = {});
// The uninstaller, silently, as the installed-programs entry gives it.
[[nodiscard]] SetupRun uninstallSilently();
