#pragma once

#include <string>

#include "platform/wide_text_win32.h"

// The path with Windows separators.
inline std::wstring backslashed(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

// The Windows path of a file the build made: Wine shows the Linux root as Z:.
inline std::wstring builtWindowsPath(const char* linuxPath) {
    return backslashed(L"Z:" + widen(linuxPath));
}
