#pragma once

#include <string>
#include <system_error>

// Why a call to the system failed, carried up with the failure to where it
// is told: 创建加密文件失败！ has a dozen causes, which only the system's
// reason tells apart.

// errno (POSIX) or GetLastError() (Windows) as the call that just failed
// left it, in the system category; none where the call set none, as at the
// end of a file.
std::error_code lastSystemError();

// The error in the system's own words, in the user's language as far as the
// system has them (strerror; FormatMessageW), as UTF-8, without a stop or a
// line end after them; empty for none.
std::string systemReason(std::error_code error);

// Keeps the first of several errors: what fails after the first is mostly
// the clean-up it set off.
inline void keepFirst(std::error_code& kept, std::error_code error) {
    if (!kept) kept = error;
}
