#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/interrupted_line.h"

namespace {

std::atomic<std::size_t> shownColumns{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free);

// write() may be called from a signal handler; nothing that allocates is.
void writeAll(const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

void setInterruptedLineColumns(std::size_t columns) {
    shownColumns.store(columns, std::memory_order_relaxed);
}

void wipeInterruptedLine() {
    std::size_t columns = shownColumns.exchange(0, std::memory_order_relaxed);
    if (columns == 0) return;
    const int savedError = errno;
    static const char SPACES[] = "                                                                ";
    writeAll("\r", 1);
    while (columns > 0) {
        const std::size_t part = columns < sizeof SPACES - 1 ? columns : sizeof SPACES - 1;
        writeAll(SPACES, part);
        columns -= part;
    }
    writeAll("\r", 1);
    errno = savedError;
}
