#pragma once

#include <string>

// The extension of a path, with its dot, exactly as the Windows shell's
// PathFindExtensionW finds it, or empty. On Windows it is that function.
std::string shellExtension(const std::string& path);

// Our own function with the shell's rules: the last dot after the last
// backslash or space. Used where the shell is not there; Windows tests
// hold it against the real one.
std::string ownShellExtension(const std::string& path);
