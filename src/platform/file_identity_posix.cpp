#include "platform/file_identity_posix.h"

FileIdentity identityIn(const struct stat& status) {
    return {.volume = static_cast<std::uint64_t>(status.st_dev),
            .fileLow = static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityIn(status);
}

std::optional<FileIdentity> identityOfName(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return std::nullopt;
    return identityIn(status);
}

// A folder on a file system that folds case (a FAT stick, ext4 with
// casefold) is not told apart: Linux's own file systems compare exactly.
bool sameNameInFolder(const std::string& first, const std::string& second) {
    return first == second;
}
