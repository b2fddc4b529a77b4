#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/files.h"

// Windows marks a file that came from the internet with a stream of its own,
// Zone.Identifier, which SmartScreen and Office's Protected View read before
// they let it run or edit. A file that is made from a marked one carries the
// mark on, as Windows' own extraction of a downloaded archive does. Only a
// volume that keeps named streams (NTFS, ReFS) has marks: elsewhere there
// is none to read, and none is written.

// True when the volume of the open file keeps named streams.
bool keepsNamedStreams(HANDLE file);

// The mark of the file at this path (in the form for the file API): empty
// when it has none; nothing when it has one that cannot be read.
[[nodiscard]] std::optional<Bytes> downloadMarkOf(const std::wstring& path);

// Gives the file at this path the mark, flushed to disk; true at once for
// an empty mark.
[[nodiscard]] bool markAsDownloaded(const std::wstring& path, const Bytes& mark);
