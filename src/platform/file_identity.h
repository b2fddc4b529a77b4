#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file a name leads to, however it is spelled or linked: its volume
// and its number on that volume (POSIX: device and inode; Windows: volume
// serial and file ID, up to 128 bits). Two names are one file only when
// their identities are equal.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t fileHigh = 0;
    std::uint64_t fileLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file, folder or other thing the path leads to, through links; nothing
// when there is none or it cannot be looked at.
std::optional<FileIdentity> identityOf(const std::string& path);

// What the name itself holds: a symbolic link is not followed, so a link is
// a file of its own, as an output that replaces it sees it.
std::optional<FileIdentity> identityOfName(const std::string& path);

// Whether two names of one folder name one entry in it, as its file system
// compares names: byte for byte on POSIX, regardless of case on Windows.
bool sameNameInFolder(const std::string& first, const std::string& second);
