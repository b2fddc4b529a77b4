#include <optional>

#include "console/first_line.h"
#include "console/handle_line_win32.h"
#include "platform/disk_paths_win32.h"
#include "platform/failure_reason.h"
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
LineRead readFirstLine(const std::string& path, std::string& line) {
    const std::optional<std::wstring> name = passwordFilePath(path);
    if (!name) return noted(LineRead::Unreadable);
    const UniqueFileHandle file(CreateFileW(
        name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!file) return noted(LineRead::Unreadable);
    const DWORD type = GetFileType(file.get());
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return noted(LineRead::Unreadable);
    }
    return readHandleLine(file.get(), line);
}
