#pragma once

#include <string>

// Whether the folder that `path` names its file in takes a name as long as
// that file's, and as its temporary file's (temporary_name.h): a name too
// long fails only when the output is renamed, after all the work. On POSIX
// the folder's file system says how long (NAME_MAX bytes, 255 on most);
// Windows takes 255 UTF-16 units in a name.
bool nameFitsItsFolder(const std::string& path);
