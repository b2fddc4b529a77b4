#include <libintl.h>

#include <cerrno>
#include <cstring>

#include "platform/failure_reason.h"
#include "platform/kept_failure.h"

void noteFailedCall() {
    const int error = errno;
    keepFailure(static_cast<unsigned long>(error));
    errno = error;
}

// The C library's messages come in the locale's character set unless told
// otherwise, and this program's text is UTF-8 whatever the locale.
std::string failedCallReason() {
    const unsigned long error = keptFailure();
    if (error == 0) return {};
    static const bool inUtf8 = bind_textdomain_codeset("libc", "UTF-8") != nullptr;
    (void)inUtf8;
    return std::strerror(static_cast<int>(error));
}
