#include <windows.h>

#include "console_text_win32.h"
#include "secret_text.h"
#include "standard_streams.h"

static bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

bool readStandardInputLine(std::string& line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
    // A console's bytes would be in its code page, not UTF-8: the same
    // password would give another key than on the next PC.
    if (isConsole(input)) return readConsoleLine(input, line);

    // One byte at a time, so that nothing past the line is taken, and no
    // buffer but `line` ever holds the password.
    line.clear();
    for (;;) {
        char c = 0;
        DWORD got = 0;
        if (!ReadFile(input, &c, 1, &got, nullptr)) {
            // A pipe whose writer has gone has simply ended.
            if (GetLastError() == ERROR_BROKEN_PIPE) break;
            wipeSecret(line);
            return false;
        }
        if (got == 0 || c == '\n') break;
        appendToSecret(line, c);
        c = 0;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

static void writeTo(DWORD stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    if (isConsole(handle)) {
        (void)writeConsoleText(handle, text);
        return;
    }
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

void writeStandardOutput(std::string_view text) {
    writeTo(STD_OUTPUT_HANDLE, text);
}
void writeStandardError(std::string_view text) {
    writeTo(STD_ERROR_HANDLE, text);
}

bool standardErrorIsTerminal() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && isConsole(handle);
}
