#include <unistd.h>

#include <cerrno>

#include "console/data_streams.h"
#include "console/write_all_posix.h"
#include "platform/failure_reason.h"

std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t read = ::read(STDIN_FILENO, buffer.data() + got, buffer.size() - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return noted(std::nullopt);
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

std::size_t writeStandardOutputData(std::span<const unsigned char> bytes) {
    return writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
}
