#pragma once

#include <string>

#include "platform/files.h"
#include "platform/unique_handle_win32.h"

// Flushes and closes a temporary file that holds a whole new file and
// renames it to the target in the same folder; the paths are in the form for
// the file API. A target that is replaced leaves the new file its security
// (owner, group and access list), its attributes and its creation time, as
// the user set them on it; a new target is a file like any other made in its
// folder. On failure the target is as it was and the temporary file is still
// there, for the caller to remove.
[[nodiscard]] bool putInPlace(UniqueFileHandle written, const std::wstring& temporary,
                              const std::wstring& target, ExistingTarget existing);
