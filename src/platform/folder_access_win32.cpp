#include <windows.h>

#include <optional>

#include "platform/disk_paths_win32.h"
#include "platform/folder_access.h"
#include "platform/long_path_win32.h"
#include "platform/system_error.h"
#include "platform/unique_handle_win32.h"
#include "platform/wide_text_win32.h"

// Opening the folder for the right to add a file to it asks its security
// what it would ask when the file is made. A name that is not valid text,
// or a device's, holds no folder.
FolderAccess folderAccess(const std::string& folder, std::error_code& reason) {
    const std::optional<std::wstring> name = widenName(folder.empty() ? "." : folder);
    if (!name || namesDevice(*name)) {
        reason = std::error_code(ERROR_INVALID_NAME, std::system_category());
        return FolderAccess::Missing;
    }
    std::wstring named = *name;
    // Windows looks up "file.txt\" as a name that is not there; without the
    // separators it finds the file, which is then no folder. A drive's root
    // keeps its own.
    while (named.size() > 1 && (named.back() == L'\\' || named.back() == L'/') &&
           named[named.size() - 2] != L':') {
        named.pop_back();
    }
    const std::wstring path = fileApiPath(named);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        reason = lastSystemError();
        const DWORD error = GetLastError();
        // A name that cannot be (a control character in it) is not there.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME) {
            return FolderAccess::Missing;
        }
        return error == ERROR_DIRECTORY ? FolderAccess::NotAFolder : FolderAccess::NotWritable;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderAccess::NotAFolder;
    const UniqueFileHandle opened(CreateFileW(
        path.c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!opened) {
        reason = lastSystemError();
        return FolderAccess::NotWritable;
    }
    return FolderAccess::Writable;
}
