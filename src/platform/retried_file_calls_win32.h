#pragma once

#include <windows.h>

#include <string>

// Calls of the file layer that another program may get in the way of for a
// moment: a virus scanner, the search indexer or a sync client opens a file
// that was just written or renamed, and while it has the file open without
// sharing its deletion, Windows refuses to rename over it. Each call is
// tried again with a growing pause for about two seconds in all, and then
// fails as it would have at once.

// Renames the open file through its handle, which has DELETE access, to
// `name` in the folder that `folder` has open, on the same volume, whatever
// path leads to that folder now; over a file there only when `replace`.
[[nodiscard]] bool renameFile(HANDLE file, HANDLE folder, const std::wstring& name, bool replace);
