#include "console/handle_line_win32.h"

LineRead readHandleLine(HANDLE handle, std::string& line) {
    return readBoundedLine(
        [handle](char& c) {
            DWORD got = 0;
            if (ReadFile(handle, &c, 1, &got, nullptr)) return static_cast<int>(got);
            return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
        },
        line);
}
