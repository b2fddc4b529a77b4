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

// The flags of the open file's volume (GetVolumeInformationByHandleW's);
// none, as for a volume that keeps nothing, when they cannot be read.
DWORD volumeFlagsOf(HANDLE file);
// True when a volume with these flags keeps named streams, and so marks.
bool keepsNamedStreams(DWORD volumeFlags);

// The mark of the file at this path (in the form for the file API): empty
// when it has none; nothing when it has one that cannot be read.
[[nodiscard]] std::optional<Bytes> downloadMarkOf(const std::wstring& path);

// Gives the open file, at this path, the mark, flushed to disk, where its
// volume keeps named streams; true at once for an empty mark or elsewhere.
[[nodiscard]] bool markAsDownloaded(HANDLE file, const std::wstring& path, const Bytes& mark);
