#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/open_folder_posix.h"
#include "platform/stale_temporary_files.h"
#include "platform/temporary_name.h"

static bool hasEnded(unsigned long process) {
    if (process == 0 || process > INT_MAX) return false;
    // EPERM: it runs, as another user.
    return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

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
        if (!process || !hasEnded(*process)) continue;
        struct stat status {};
        if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) continue;
        unlinkat(folder, entry->d_name, 0);
    }
    closedir(listing);
}
