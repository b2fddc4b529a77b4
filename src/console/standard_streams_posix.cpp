#include <unistd.h>

#include "console/read_line_posix.h"
#include "console/standard_streams.h"
#include "console/write_all_posix.h"

LineRead readStandardInputLine(std::string& line) {
    return readLine(STDIN_FILENO, line);
}

void writeStandardOutput(std::string_view text) {
    (void)writeAll(STDOUT_FILENO, text.data(), text.size());
}
void writeStandardError(std::string_view text) {
    (void)writeAll(STDERR_FILENO, text.data(), text.size());
}

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}
