#include "console/read_line_posix.h"

#include <unistd.h>

#include <cerrno>

LineRead readLine(int fd, std::string& line) {
    return readBoundedLine(
        [fd](char& c) {
            for (;;) {
                const ssize_t got = read(fd, &c, 1);
                if (got >= 0) return static_cast<int>(got);
                if (errno != EINTR) return -1;
            }
        },
        line);
}
