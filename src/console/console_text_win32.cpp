#include "console/console_text_win32.h"

#include <iterator>

#include "platform/secret_text.h"
#include "platform/wide_text_win32.h"

ConsoleLine readConsoleLine(HANDLE console, std::string& line) {
    return readConsoleLine(
        [console](wchar_t* piece, DWORD size, DWORD& got) {
            return ReadConsoleW(console, piece, size, &got, nullptr) != FALSE;
        },
        line);
}

ConsoleLine readConsoleLine(const ConsoleRead& read, std::string& line) {
    line.clear();
    std::wstring wide;
    wchar_t piece[64];
    // More than a read can give: a read that returns without setting the
    // count is seen.
    constexpr DWORD NOT_SET = std::size(piece) + 1;
    ConsoleLine outcome = ConsoleLine::Read;
    for (bool ended = false; !ended;) {
        DWORD got = NOT_SET;
        if (!read(piece, static_cast<DWORD>(std::size(piece)), got)) {
            outcome = GetLastError() == ERROR_OPERATION_ABORTED ? ConsoleLine::Cancelled
                                                                : ConsoleLine::Unreadable;
            break;
        }
        // Ctrl+C ends the read with nothing, or with the count untouched,
        // whether or not the process gets its Ctrl+C event; a console's input
        // has no end of its own that would read as nothing.
        if (got == 0 || got == NOT_SET) {
            outcome = ConsoleLine::Cancelled;
            break;
        }
        for (DWORD i = 0; i < got && !ended; ++i) {
            if (piece[i] == L'\n') {
                ended = true;
            } else {
                appendToSecret(wide, piece[i]);
            }
        }
    }
    SecureZeroMemory(piece, sizeof piece);
    if (outcome != ConsoleLine::Read) {
        wipeSecret(wide);
        return outcome;
    }
    if (!wide.empty() && wide.back() == L'\r') wide.pop_back();
    std::string narrowed = narrow(wide);
    wipeSecret(wide);
    line.assign(narrowed);
    wipeSecret(narrowed);
    return ConsoleLine::Read;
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
