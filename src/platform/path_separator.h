#pragma once

// Windows takes both slashes as separators; POSIX only the forward one.
constexpr bool isPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}
