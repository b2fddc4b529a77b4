#pragma once

#include <string>

#include "platform/path_separator.h"

// The folder a path names its file in, as the path spells it, up to and
// with the last separator: folderOf(path) + the name is the path, and
// folderOf(path) + another name the path of a file beside it. /a.txt gives
// /, C:\a.txt gives C:\ (the drive's root, never its current folder), and a
// bare name the empty text, which a call that opens the folder itself must
// read as the current folder.
inline std::string folderOf(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1])) return path.substr(0, i);
    }
    return {};
}
