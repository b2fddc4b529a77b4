#pragma once

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

// The system's error for a file that is not there, as a failure carries it.
#ifdef _WIN32
inline const std::error_code MISSING_FILE(ERROR_FILE_NOT_FOUND, std::system_category());
#else
inline const std::error_code MISSING_FILE(ENOENT, std::system_category());
#endif
