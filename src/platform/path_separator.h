#pragma once

// Windows takes both slashes as separators; POSIX only the forward one.
constexpr bool isPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// The separator that the program puts between a folder and a name, as the
// system's own paths spell it.
#ifdef _WIN32
constexpr char PATH_SEPARATOR = '\\';
#else
constexpr char PATH_SEPARATOR = '/';
#endif
