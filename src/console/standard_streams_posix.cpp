#include <unistd.h>

#include <cerrno>

#include "console/read_line_posix.h"
#include "console/standard_streams.h"

LineRead readStandardInputLine(std::string& line) {
    return readLine(STDIN_FILENO, line);
}

static void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void writeStandardOutput(std::string_view text) {
    writeAll(STDOUT_FILENO, text);
}
void writeStandardError(std::string_view text) {
    writeAll(STDERR_FILENO, text);
}

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}
