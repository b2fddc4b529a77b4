#include <windows.h>

#include <algorithm>

#include "console/data_streams.h"
#include "console/write_all_win32.h"
#include "platform/failure_reason.h"

namespace {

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
            return noted(std::nullopt);
        }
        if (read == 0) break;
        got += read;
    }
    return got;
}

std::size_t writeStandardOutputData(std::span<const unsigned char> bytes) {
    const HANDLE output = standardHandle(STD_OUTPUT_HANDLE);
    return output ? writeAll(output, bytes.data(), bytes.size()) : 0;
}
