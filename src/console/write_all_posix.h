#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Writes the bytes to the descriptor, again after a signal and for what a
// write left over, and returns how many it took: fewer only when it takes
// no more (its reader is gone, its disk is full).
inline std::size_t writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* start = static_cast<const char*>(bytes);
    std::size_t taken = 0;
    while (taken < size) {
        const ssize_t written = ::write(fd, start + taken, size - taken);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        taken += static_cast<std::size_t>(written);
    }
    return taken;
}
