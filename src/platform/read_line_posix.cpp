#include "read_line_posix.h"

#include <unistd.h>

#include <cerrno>

#include "secret_text.h"

bool readLine(int fd, std::string& line) {
    line.clear();
    for (;;) {
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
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
