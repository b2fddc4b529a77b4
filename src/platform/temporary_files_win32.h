#pragma once

#include <windows.h>

#include <functional>

// The temporary files are open, shared for nothing, from their making until
// they are renamed or removed, so that no other program can rename or
// remove one meanwhile. Each is marked for deletion from its making: the
// file goes when its handle closes, also when the process is killed, ends
// in a crash or with the session, so that what it held is left nowhere.
// The mark comes off only for its rename into place. An interruption marks
// every file that is not renamed yet. The calls here and the interruption's
// marks never overlap: an interruption waits for the one under way.

// Makes the file with `create`, marks it for deletion and remembers it by
// the handle that `create` returns. INVALID_HANDLE_VALUE, with
// GetLastError() as the failed call left it, when it makes none or cannot
// mark the one it made (which stays, under a name that says whose it is);
// ERROR_OPERATION_ABORTED once the process is ending.
[[nodiscard]] HANDLE createTemporaryFile(const std::function<HANDLE()>& create);
// Takes the mark off, gives the file its new name with `rename` and forgets
// it when that succeeds; marks it again when `rename` fails.
[[nodiscard]] bool renameTemporaryFile(HANDLE file, const std::function<bool()>& rename);
// Marks the file to go when its handle closes, and forgets it; before the
// handle is closed, as its value may then name another file. False when it
// cannot be marked.
[[nodiscard]] bool removeTemporaryFile(HANDLE file);
