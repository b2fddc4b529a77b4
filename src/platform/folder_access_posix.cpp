#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_access.h"
#include "platform/system_error.h"

// Asked for the effective user, who makes the files, as the kernel will
// ask when the file is made; a read-only mount answers no too.
FolderAccess folderAccess(const std::string& folder, std::error_code& reason) {
    const char* path = folder.empty() ? "." : folder.c_str();
    struct stat status {};
    if (stat(path, &status) != 0) {
        reason = lastSystemError();
        if (errno == ENOENT) return FolderAccess::Missing;
        return errno == ENOTDIR ? FolderAccess::NotAFolder : FolderAccess::NotWritable;
    }
    if (!S_ISDIR(status.st_mode)) return FolderAccess::NotAFolder;
    if (faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) != 0) {
        reason = lastSystemError();
        return FolderAccess::NotWritable;
    }
    return FolderAccess::Writable;
}
