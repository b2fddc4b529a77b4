#pragma once

#include <string>

// Whether the path names a device rather than a file, so that no output
// may go there: on Windows a name it keeps for a device in every folder
// (AUX, COM1, nul.txt, ...) or a path in a device namespace
// (platform/disk_paths_win32.h). Never on POSIX, where a device is a file
// in a folder, which the checks of what a name holds find.
bool pathNamesDevice(const std::string& path);
