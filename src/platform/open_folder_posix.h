#pragma once

#include <string>

// The folder that `path` names its file in, as the path spells it: a bare
// name's folder is the current one, ".".
std::string folderPathOf(const std::string& path);

// Opens the folder that `path` names its file in, to list or flush it. A
// descriptor, or -1 with errno set.
int openFolderOf(const std::string& path);

// Opens that folder to make, rename and remove files in it through the
// descriptor: for reading where it may be read, else, as a folder that may
// be written but not read (-wx), only as a place (O_PATH), which cannot be
// flushed. A descriptor, or -1 with errno set.
int holdFolderOf(const std::string& path);
