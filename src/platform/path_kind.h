#pragma once

#include <string>

// What a name in a folder holds, the name itself: a symbolic link is not
// followed. Outputs replace only a regular file or a link; a name that
// cannot be looked at counts as missing.
enum class PathKind { Missing, RegularFile, SymbolicLink, Other };

PathKind pathKind(const std::string& path);
