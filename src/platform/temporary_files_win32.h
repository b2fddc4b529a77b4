#pragma once

#include <windows.h>

#include <functional>

// The temporary files are open, shared for nothing, from their making until
// they are renamed or removed, so that no other program can rename or
// remove one meanwhile. Nor can an interruption by its name: it marks each
// for deletion through its handle, which has DELETE access, and the file
// goes when the ending process's handles close. The calls here and the
// interruption's removal never overlap: an interruption waits for the one
// under way.

// Makes the file with `create` and remembers it by the handle that `create`
// returns. INVALID_HANDLE_VALUE, with GetLastError() as `create` left it,
// when it makes none; ERROR_OPERATION_ABORTED once the process is ending.
[[nodiscard]] HANDLE createTemporaryFile(const std::function<HANDLE()>& create);
// Gives the file its new name with `rename` and forgets it when that
// succeeds; an interruption that comes meanwhile removes it only if it was
// not renamed.
[[nodiscard]] bool renameTemporaryFile(HANDLE file, const std::function<bool()>& rename);
// Marks the file to go when its handle closes, and forgets it; before the
// handle is closed, as its value may then name another file. False when it
// cannot be marked.
[[nodiscard]] bool removeTemporaryFile(HANDLE file);
