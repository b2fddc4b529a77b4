#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/file_identity_posix.h"
#include "platform/open_folder_posix.h"
#include "platform/stale_temporary_files.h"
#include "platform/temporary_name.h"

namespace {

// A process seen to run keeps its files, locked or not: this one, whose
// earlier files may be open still, and another that has just made its file
// and not yet locked it. EPERM: it runs, as another user.
bool seenRunning(unsigned long process) {
    if (process == 0 || process > INT_MAX) return false;
    return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

// A run holds a lock on its file for as long as it has it open, wherever
// it runs: in another PID namespace or container, whose process ids mean
// nothing here, or on another computer that shares the folder, where the
// file system carries the lock. Only a file that no one holds is a
// leftover. It is opened without following a link and without waiting on
// a pipe, and checked through the descriptor: a regular file of this
// user's; and it is removed only while its name still holds that file.
void removeIfLeftOver(int folder, const char* name) {
    struct stat named {};
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISREG(named.st_mode) || named.st_uid != geteuid()) return;
    const int file =
        openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return;
    struct stat opened {};
    if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        flock(file, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityIn(named) == identityIn(opened)) {
        unlinkat(folder, name, 0);
    }
    close(file);
}

}  // namespace

void removeStaleTemporaryFiles(const std::string& place) {
    const int folder = openFolderOf(place);
    if (folder < 0) return;
    DIR* listing = fdopendir(folder);
    if (listing == nullptr) {
        close(folder);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::optional<unsigned long> process = temporaryFileProcess(entry->d_name);
        if (process && !seenRunning(*process)) removeIfLeftOver(folder, entry->d_name);
    }
    closedir(listing);
}
