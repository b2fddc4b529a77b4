#include <sys/stat.h>

#include "platform/path_kind.h"

PathKind pathKind(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return PathKind::Missing;
    if (S_ISREG(status.st_mode)) return PathKind::RegularFile;
    if (S_ISLNK(status.st_mode)) return PathKind::SymbolicLink;
    return PathKind::Other;
}

bool leadsToFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
