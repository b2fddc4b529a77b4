#include <fcntl.h>
#include <unistd.h>

#include "console/first_line.h"
#include "console/read_line_posix.h"
#include "platform/failure_reason.h"

LineRead readFirstLine(const std::string& path, std::string& line) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return noted(LineRead::Unreadable);
    const LineRead read = readLine(fd, line);
    close(fd);
    return read;
}
