#include <windows.h>

#include <string_view>

#include "platform/system_error.h"
#include "platform/wide_text_win32.h"

std::error_code lastSystemError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// In the user's language for Windows' own texts: the language of 0 lets
// the system choose, as its own programs do.
std::string systemReason(std::error_code error) {
    if (!error) return {};
    const auto code = static_cast<DWORD>(error.value());
    wchar_t text[512];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring_view reason(text, length);
    // A sentence of its own, with its line end and stop, which the reason
    // in brackets after a message does without.
    while (!reason.empty() &&
           (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ' ||
            reason.back() == L'.' || reason.back() == L'\u3002')) {
        reason.remove_suffix(1);
    }
    if (reason.empty()) return "error " + std::to_string(code);
    return narrow(reason);
}
