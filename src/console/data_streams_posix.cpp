#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "console/data_streams.h"
#include "console/write_all_posix.h"
#include "platform/file_identity_posix.h"
#include "platform/system_error.h"

std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer,
                                                 std::error_code& reason) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t read = ::read(STDIN_FILENO, buffer.data() + got, buffer.size() - got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            reason = lastSystemError();
            return std::nullopt;
        }
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

namespace {

std::atomic<bool> readerGone{false};

}  // namespace

// SIGPIPE is ignored (write_signals.h): the write fails with EPIPE instead.
std::size_t writeStandardOutputData(std::span<const unsigned char> bytes, std::error_code& reason) {
    const std::size_t taken = writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
    if (taken < bytes.size()) {
        if (errno == EPIPE) readerGone = true;
        reason = lastSystemError();
    }
    return taken;
}

bool standardOutputReaderGone() {
    return readerGone;
}

namespace {

std::optional<FileIdentity> identityOfStream(int stream) {
    struct stat status {};
    if (fstat(stream, &status) != 0) return std::nullopt;
    return identityIn(status);
}

}  // namespace

std::optional<FileIdentity> standardInputIdentity() {
    return identityOfStream(STDIN_FILENO);
}

std::optional<FileIdentity> standardOutputIdentity() {
    return identityOfStream(STDOUT_FILENO);
}
