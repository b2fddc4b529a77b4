#pragma once

#include <string>

// Opens the folder that `path` names its file in, to list or flush it; a
// bare name's folder is the current one. A descriptor, or -1 with errno set.
int openFolderOf(const std::string& path);
