#pragma once

#include <string>

// The folder a path names its file in, with its separator, or nothing for a
// bare name: the start of a path to another file beside it.
inline std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    return path.substr(0, slash + 1);
}
