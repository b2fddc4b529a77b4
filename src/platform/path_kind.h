#pragma once

#include <string>

// What a name in a folder holds, the name itself: a symbolic link is not
// followed. Outputs replace only a regular file or a link; a name that
// cannot be looked at counts as missing.
enum class PathKind { Missing, RegularFile, SymbolicLink, Other };

PathKind pathKind(const std::string& path);

// Whether the name leads to a folder, through any links: such a name holds
// no file to read.
bool leadsToFolder(const std::string& path);
