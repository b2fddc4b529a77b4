#include <windows.h>

#include <string_view>

#include "platform/failure_reason.h"
#include "platform/kept_failure.h"
#include "platform/wide_text_win32.h"

void noteFailedCall() {
    const DWORD error = GetLastError();
    keepFailure(error);
    SetLastError(error);
}

// In the user's language for Windows' own texts: the language of 0 lets
// the system choose, as its own programs do.
std::string failedCallReason() {
    const unsigned long error = keptFailure();
    if (error == 0) return {};
    wchar_t text[512];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(error), 0, text,
                                        static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring_view reason(text, length);
    // A sentence of its own, with its line end and stop, which the reason
    // in brackets after a message does without.
    while (!reason.empty() &&
           (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ' ||
            reason.back() == L'.' || reason.back() == L'\u3002')) {
        reason.remove_suffix(1);
    }
    if (reason.empty()) return "error " + std::to_string(error);
    return narrow(reason);
}
