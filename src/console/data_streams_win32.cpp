#include <windows.h>

#include <algorithm>

#include "console/data_streams.h"

namespace {

// ReadFile and WriteFile take at most this many bytes a call.
constexpr std::size_t MOST_A_CALL = 1u << 30;

HANDLE standardHandle(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer) {
    const HANDLE input = standardHandle(STD_INPUT_HANDLE);
    if (!input) return std::nullopt;
    std::size_t got = 0;
    while (got < buffer.size()) {
        DWORD read = 0;
        const DWORD asked = static_cast<DWORD>(std::min(buffer.size() - got, MOST_A_CALL));
        if (!ReadFile(input, buffer.data() + got, asked, &read, nullptr)) {
            // The writing end of a pipe closed: the data's end.
            if (GetLastError() == ERROR_BROKEN_PIPE) break;
            return std::nullopt;
        }
        if (read == 0) break;
        got += read;
    }
    return got;
}

std::size_t writeStandardOutputData(std::span<const unsigned char> bytes) {
    const HANDLE output = standardHandle(STD_OUTPUT_HANDLE);
    if (!output) return 0;
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        DWORD written = 0;
        const DWORD given = static_cast<DWORD>(std::min(bytes.size() - taken, MOST_A_CALL));
        if (!WriteFile(output, bytes.data() + taken, given, &written, nullptr) || written == 0) {
            break;
        }
        taken += written;
    }
    return taken;
}
