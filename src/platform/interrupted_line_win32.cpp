#include <windows.h>

#include <atomic>
#include <string>

#include "platform/interrupted_line.h"

namespace {

std::atomic<std::size_t> shownColumns{0};

}  // namespace

void setInterruptedLineColumns(std::size_t columns) {
    shownColumns.store(columns, std::memory_order_relaxed);
}

// The console's control handler runs on a thread of its own, not inside a
// signal: it may allocate.
void wipeInterruptedLine() {
    const std::size_t columns = shownColumns.exchange(0, std::memory_order_relaxed);
    if (columns == 0) return;
    const std::string wipe = std::string(1, '\r').append(columns, ' ').append(1, '\r');
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), wipe.data(), static_cast<DWORD>(wipe.size()),
              &written, nullptr);
}
