#include <unistd.h>

#include <cerrno>

#include "console/data_streams.h"

std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t read = ::read(STDIN_FILENO, buffer.data() + got, buffer.size() - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

std::size_t writeStandardOutputData(std::span<const unsigned char> bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + taken, bytes.size() - taken);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        taken += static_cast<std::size_t>(written);
    }
    return taken;
}
