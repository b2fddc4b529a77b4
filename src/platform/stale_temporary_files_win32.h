#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// What the sweep learned of a file named like a leftover of ours, through
// the handle it opened it with (without following a link, shared with no
// one), to decide whether that handle is on the very file the folder lists.
struct OpenedLeftOver {
    DWORD attributes = 0;   // FileAttributeTagInfo's
    std::wstring onVolume;  // the handle's path on its volume
    std::uint64_t volume = 0;
    bool ownedByUser = false;  // its owner is the user this process runs as
};

// The folder being swept, as the system names it: its path on its volume,
// ending in a backslash, and the volume.
struct SweptFolderName {
    std::wstring onVolume;
    std::uint64_t volume = 0;
};

// True when the opened file may go: a plain file of this user's (no folder,
// no link), on the folder's volume, whose path is the folder's followed by
// the listed name. Wine opens what a Unix link points to, and names the
// handle after that file: such a file is another name's, and stays.
bool isTheListedLeftOver(const OpenedLeftOver& file, const SweptFolderName& folder,
                         const std::wstring& name);
