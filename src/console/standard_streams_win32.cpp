#include <windows.h>

#include "console/console_text_win32.h"
#include "console/handle_line_win32.h"
#include "console/standard_streams.h"
#include "console/write_all_win32.h"

static bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

LineRead readStandardInputLine(std::string& line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return LineRead::Unreadable;
    return readHandleLine(input, line);
}

static void writeTo(DWORD stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    if (isConsole(handle)) {
        (void)writeConsoleText(handle, text);
        return;
    }
    (void)writeAll(handle, text.data(), text.size());
}

void writeStandardOutput(std::string_view text) {
    writeTo(STD_OUTPUT_HANDLE, text);
}
void writeStandardError(std::string_view text) {
    writeTo(STD_ERROR_HANDLE, text);
}

static bool isConsoleStream(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && isConsole(handle);
}

bool standardInputIsTerminal() {
    return isConsoleStream(STD_INPUT_HANDLE);
}

bool standardErrorIsTerminal() {
    return isConsoleStream(STD_ERROR_HANDLE);
}
