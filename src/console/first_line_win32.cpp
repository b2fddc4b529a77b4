#include <optional>

#include "console/first_line.h"
#include "console/handle_line_win32.h"
#include "platform/disk_paths_win32.h"
#include "platform/system_error.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

// A file on a disk, or a named pipe (\\.\pipe\NAME, or one on a server);
// never a device, which may wait for ever, or read a console.
std::optional<std::wstring> passwordFilePath(const std::string& path) {
    const std::optional<std::wstring> name = widenName(path);
    if (name && namesLocalPipe(*name)) return name;
    return diskFilePath(path);
}

}  // namespace

// The pipe's server learns who reads the password, but cannot act as them.
LineRead readFirstLine(const std::string& path, std::string& line, std::error_code& reason) {
    const std::optional<std::wstring> name = passwordFilePath(path);
    if (!name) {
        reason = lastSystemError();
        return LineRead::Unreadable;
    }
    const UniqueFileHandle file(CreateFileW(
        name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!file) {
        reason = lastSystemError();
        return LineRead::Unreadable;
    }
    const DWORD type = GetFileType(file.get());
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        reason = std::error_code(ERROR_NOT_SUPPORTED, std::system_category());
        return LineRead::Unreadable;
    }
    const LineRead read = readHandleLine(file.get(), line);
    // The read's own error, which wiping the line leaves as it is.
    if (read == LineRead::Unreadable) reason = lastSystemError();
    return read;
}
