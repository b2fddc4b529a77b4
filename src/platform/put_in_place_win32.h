#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/file_identity_win32.h"
#include "platform/files.h"
#include "platform/unique_handle_win32.h"

// The file that stood in an output's place when its temporary file was
// made, held open until the commit: sharing everything, with the access to
// read its attributes and security and, where the user may, to take its
// read-only attribute off for the rename.
struct CheckedTarget {
    UniqueFileHandle file;
    FileIdentity id;
};

// What stands at the path (in the form for the file API) now, itself where
// it is a link. Nothing, with GetLastError() ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND when nothing does; another error for what cannot be
// opened so or is not on a disk.
std::optional<CheckedTarget> checkTarget(const std::wstring& path);
inline bool nothingThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Where an output goes, as its temporary file found it: its folder, held
// open, sharing no deletion, so that it can be neither renamed nor removed
// until the commit; the file in the target's place then; the mark of the
// web that the output is to carry.
struct OutputPlace {
    UniqueFileHandle folder;
    std::string folderName;  // as folderOf spells it
    std::wstring temporary;  // the temporary file's path, for the file API
    std::optional<CheckedTarget> checked;
    Bytes downloadMark;
};

// Flushes the temporary file `written`, which holds a whole new file, and
// renames it through its handle to `name` in the place's folder; `target`
// is the same file's path, for the file API. The handle stays open. A
// replaced target leaves the new file its security (owner where the system
// allows it, group and access list), its attributes and its creation time,
// read through the checked file's handle, and only if the file at the
// target is still the checked one: a file put there since makes the commit
// fail. A target that is gone since, or was never there, makes a new file:
// it takes the access that its folder gives a new file, and a file that
// appears meanwhile is not replaced. False, with the target as it was and
// the file still temporary, when it was not renamed.
[[nodiscard]] bool putInPlace(HANDLE written, OutputPlace& place, const std::wstring& target,
                              const std::wstring& name, ExistingTarget existing);

// Whether the path (in the form for the file API) names the open file: the
// file id that the path opens, itself where it is a link, against the
// handle's.
[[nodiscard]] bool pathNamesFile(const std::wstring& path, HANDLE file);
