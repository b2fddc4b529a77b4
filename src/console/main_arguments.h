#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/program_arguments_win32.h"
#endif

// main's arguments after the program's own path, as UTF-8 text. On Windows
// main's narrow arguments are in the ANSI code page, so the wide command line
// is split instead.
inline std::vector<std::string> mainArguments([[maybe_unused]] int argc,
                                              [[maybe_unused]] char** argv) {
#ifdef _WIN32
    return programArguments();
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}
