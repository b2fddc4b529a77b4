#include <windows.h>

#include "console/terminal_width.h"

// The window's width, not the buffer's, which may be far wider and is
// scrolled sideways.
std::size_t standardErrorColumns() {
    CONSOLE_SCREEN_BUFFER_INFO information{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &information)) return 0;
    const int columns = information.srWindow.Right - information.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}
