#include <libintl.h>

#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

std::error_code lastSystemError() {
    return {errno, std::system_category()};
}

// The C library's messages come in the locale's character set unless told
// otherwise, and this program's text is UTF-8 whatever the locale.
std::string systemReason(std::error_code error) {
    if (!error) return {};
    static const bool inUtf8 = bind_textdomain_codeset("libc", "UTF-8") != nullptr;
    (void)inUtf8;
    return std::strerror(error.value());
}
