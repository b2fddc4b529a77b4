#include <fcntl.h>
#include <unistd.h>

#include "console/first_line.h"
#include "console/read_line_posix.h"
#include "platform/system_error.h"

LineRead readFirstLine(const std::string& path, std::string& line, std::error_code& reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = lastSystemError();
        return LineRead::Unreadable;
    }
    const LineRead read = readLine(fd, line);
    // The read's own error, which wiping the line leaves as it is.
    if (read == LineRead::Unreadable) reason = lastSystemError();
    close(fd);
    return read;
}
