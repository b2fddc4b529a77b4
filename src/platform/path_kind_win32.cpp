#include <windows.h>

#include "platform/long_path_win32.h"
#include "platform/path_kind.h"
#include "platform/wide_text_win32.h"

// A link is replaced by a move as a file is, so on Windows the two are not
// told apart; only a folder is something else.
PathKind pathKind(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(fileApiPath(widen(path)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Other;
    return PathKind::RegularFile;
}

// A link to a folder, or a junction, carries the folder attribute itself.
bool leadsToFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(fileApiPath(widen(path)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
