#include <windows.h>

#include <optional>

#include "platform/disk_paths_win32.h"
#include "platform/path_kind.h"

namespace {

// A device, or a name that is not valid text, holds no file in any folder.
DWORD attributesOf(const std::string& path) {
    const std::optional<std::wstring> file = diskFilePath(path);
    return file ? GetFileAttributesW(file->c_str()) : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// A link is replaced by a move as a file is, so on Windows the two are not
// told apart; only a folder is something else.
PathKind pathKind(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Other;
    return PathKind::RegularFile;
}

// A link to a folder, or a junction, carries the folder attribute itself.
bool leadsToFolder(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
