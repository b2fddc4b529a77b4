#include <windows.h>

#include <algorithm>
#include <atomic>

#include "console/data_streams.h"
#include "console/write_all_win32.h"
#include "platform/file_identity_win32.h"
#include "platform/system_error.h"

namespace {

HANDLE standardHandle(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

std::atomic<bool> readerGone{false};

}  // namespace

std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer,
                                                 std::error_code& reason) {
    const HANDLE input = standardHandle(STD_INPUT_HANDLE);
    if (!input) return std::nullopt;
    std::size_t got = 0;
    while (got < buffer.size()) {
        DWORD read = 0;
        const DWORD asked = static_cast<DWORD>(std::min(buffer.size() - got, MOST_A_CALL));
        if (!ReadFile(input, buffer.data() + got, asked, &read, nullptr)) {
            // The writing end of a pipe closed: the data's end.
            if (GetLastError() == ERROR_BROKEN_PIPE) break;
            reason = lastSystemError();
            return std::nullopt;
        }
        if (read == 0) break;
        got += read;
    }
    return got;
}

std::size_t writeStandardOutputData(std::span<const unsigned char> bytes, std::error_code& reason) {
    const HANDLE output = standardHandle(STD_OUTPUT_HANDLE);
    if (!output) return 0;
    const std::size_t taken = writeAll(output, bytes.data(), bytes.size());
    // A pipe being closed, or closed, by its reader.
    const DWORD error = GetLastError();
    if (taken < bytes.size()) {
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) readerGone = true;
        reason = std::error_code(static_cast<int>(error), std::system_category());
    }
    return taken;
}

bool standardOutputReaderGone() {
    return readerGone;
}

namespace {

// Only a file on a disk has an identity to compare with a path's.
std::optional<FileIdentity> identityOfStream(DWORD stream) {
    const HANDLE handle = standardHandle(stream);
    if (!handle || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    return identityOfHandle(handle);
}

}  // namespace

std::optional<FileIdentity> standardInputIdentity() {
    return identityOfStream(STD_INPUT_HANDLE);
}

std::optional<FileIdentity> standardOutputIdentity() {
    return identityOfStream(STD_OUTPUT_HANDLE);
}
