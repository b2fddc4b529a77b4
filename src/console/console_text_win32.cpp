#include "console/console_text_win32.h"

#include "platform/secret_text.h"
#include "platform/wide_text_win32.h"

bool readConsoleLine(HANDLE console, std::string& line) {
    line.clear();
    std::wstring wide;
    wchar_t piece[64];
    bool ended = false;
    while (!ended) {
        DWORD got = 0;
        if (!ReadConsoleW(console, piece, static_cast<DWORD>(std::size(piece)), &got, nullptr)) {
            wipeSecret(wide);
            return false;
        }
        for (DWORD i = 0; i < got && !ended; ++i) {
            if (piece[i] == L'\n') {
                ended = true;
            } else {
                appendToSecret(wide, piece[i]);
            }
        }
        // Nothing read means the input has ended.
        if (got == 0) ended = true;
    }
    SecureZeroMemory(piece, sizeof piece);
    if (!wide.empty() && wide.back() == L'\r') wide.pop_back();
    std::string narrowed = narrow(wide);
    wipeSecret(wide);
    line.assign(narrowed);
    wipeSecret(narrowed);
    return true;
}

bool writeConsoleText(HANDLE console, std::string_view text) {
    const std::wstring wide = widen(text);
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(wide.size() - at),
                           &written, nullptr) ||
            written == 0) {
            return false;
        }
        at += written;
    }
    return true;
}
