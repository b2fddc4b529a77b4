#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>

// ReadFile and WriteFile take at most this many bytes a call.
inline constexpr std::size_t MOST_A_CALL = std::size_t{1} << 30;

// Writes the bytes to the handle, in as many calls as they need, and returns
// how many it took: fewer only when it takes no more (its reader is gone,
// its disk is full).
inline std::size_t writeAll(HANDLE handle, const void* bytes, std::size_t size) {
    const auto* start = static_cast<const char*>(bytes);
    std::size_t taken = 0;
    while (taken < size) {
        DWORD written = 0;
        const DWORD given = static_cast<DWORD>(std::min(size - taken, MOST_A_CALL));
        if (!WriteFile(handle, start + taken, given, &written, nullptr) || written == 0) break;
        taken += written;
    }
    return taken;
}
