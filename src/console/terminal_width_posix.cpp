#include <sys/ioctl.h>
#include <unistd.h>

#include "console/terminal_width.h"

std::size_t standardErrorColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}
