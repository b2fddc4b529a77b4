#pragma once

#include <windows.h>

#include <string>

#include "platform/files.h"

// Flushes a temporary file that holds a whole new file and renames it
// through its handle to the target in the same folder, whose path is in the
// form for the file API; the handle stays open. A target that is replaced
// leaves the new file its security (owner, group and access list), its
// attributes and its creation time, as the user set them on it; a new
// target is a file like any other made in its folder. False, with the
// target as it was and the file still temporary, when it was not renamed.
[[nodiscard]] bool putInPlace(HANDLE written, const std::wstring& target, ExistingTarget existing);
