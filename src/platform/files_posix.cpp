#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <utility>

#include "platform/file_identity_posix.h"
#include "platform/files.h"
#include "platform/folder_of.h"
#include "platform/name_fits_posix.h"
#include "platform/open_folder_posix.h"
#include "platform/system_error.h"
#include "platform/temporary_files_posix.h"
#include "platform/temporary_name.h"

static constexpr int NO_FILE = -1;

// Only a regular file is read: opening a FIFO would wait for a writer, and
// opening some devices does something (a tape rewinds). The name is looked
// at first, and the file opened without waiting, in case it was changed in
// between.
Result<InputFile> InputFile::open(const std::string& path) {
    struct stat named {};
    if (stat(path.c_str(), &named) != 0) return lastSystemError();
    if (!S_ISREG(named.st_mode)) return std::error_code();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return lastSystemError();
    const std::optional<Version> version = versionOf(fd);
    if (!version) {
        const std::error_code error = lastSystemError();
        ::close(fd);
        return error;
    }
    return InputFile(fd, *version);
}

// The descriptor stays on one file, so its device and inode cannot differ
// later; what does, when another program writes, is the size and the two
// times. The change time moves with every write, and also when the times
// are set back on purpose (utimensat), a rename or a chmod, which are then
// refused too. What this cannot see: a write in the same tick of the
// kernel's coarse clock (a few ms) as the file's last change before the
// open, which leaves both times as they were; a store through a shared
// mapping into a page that is already dirty, whose times move only when
// the page is written back; a clock set back by root; and, on a network
// file system, a write by another machine that the client's cached
// attributes do not show yet. A file system with coarser times widens the
// tick: FAT keeps no change time of its own and stamps writes in steps of
// two seconds.
std::optional<InputFile::Version> InputFile::versionOf(int file) {
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return Version{
        .file = identityIn(status),
        .size = static_cast<std::uint64_t>(status.st_size),
        .written = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec},
        .changed = {status.st_ctim.tv_sec, status.st_ctim.tv_nsec},
    };
}

InputFile::InputFile(InputFile&& other) noexcept
    : file_(other.file_), version_(other.version_), failure_(other.failure_.load()) {
    other.file_ = NO_FILE;
}

void InputFile::keepReadFailure() const {
    int none = 0;
    failure_.compare_exchange_strong(none, errno);
}

InputFile::~InputFile() {
    if (file_ != NO_FILE) ::close(file_);
}

bool InputFile::readAt(std::uint64_t offset, std::span<unsigned char> buffer) const {
    while (!buffer.empty()) {
        const ssize_t got =
            ::pread(file_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            keepReadFailure();
            return false;
        }
        if (got == 0) return false;
        buffer = buffer.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool InputFile::endsAt(std::uint64_t offset) const {
    unsigned char past = 0;
    for (;;) {
        const ssize_t got = ::pread(file_, &past, 1, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            keepReadFailure();
            return false;
        }
        return got == 0;
    }
}

namespace {

// The part of a path after its folder: the name the folder holds it by.
std::string nameOf(const std::string& path) {
    return path.substr(folderOf(path).size());
}

// Whether the name in the folder is still the file written through the
// descriptor. In a folder where others may write, without the sticky bit
// that /tmp has, another program can rename our file away and put another
// one under its name, which is then theirs: neither renamed into the
// target nor removed. A swap between this look and the rename or removal
// that follows it stays possible, as POSIX goes by name only: the commit
// looks again after its rename.
bool holdsOurFile(int folder, const std::string& name, int file) {
    struct stat ours {};
    struct stat named {};
    return fstat(file, &ours) == 0 &&
           fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           identityIn(ours) == identityIn(named);
}

// Whether the folder's path still leads to the folder held open. Renamed
// while the run worked (a user tidying up), the output would appear
// somewhere else than where the run says it wrote it; replaced by another
// folder, the commit would go into neither.
bool folderStillAt(int folder, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fstat(folder, &held) == 0 && stat(path.c_str(), &named) == 0 &&
           identityIn(held) == identityIn(named);
}

// The file whose permissions a replacing commit may keep: the caller's own
// regular file at the name, as it stands before the work. Another user's
// file, one they can change the permissions of, gives nothing.
std::optional<FileIdentity> ownFileAt(int folder, const std::string& name) {
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) return std::nullopt;
    return identityIn(status);
}

// The name of this process's next temporary file.
std::string nextTemporaryName() {
    static std::atomic<unsigned> counter{0};
    return temporaryFileName(static_cast<unsigned long>(getpid()), counter++);
}

bool nothingAt(int folder, const std::string& name) {
    struct stat status {};
    return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// The path through which the kernel links an open file that has no name.
std::string linkablePath(int file) {
    return "/proc/self/fd/" + std::to_string(file);
}

// A file in the folder that has no name until the commit gives it the
// target's: no temporary name stands in the folder that another program
// could swap, remove or find, and a run that ends in any way, killed too,
// leaves nothing, as the kernel frees a nameless file with its last
// descriptor. Owner only, as a temporary file. -1 where the file system
// cannot make one (O_TMPFILE is Linux's, and not every file system's), or
// where it could not be linked in (no /proc): then the file is made under a
// temporary name.
int namelessFileIn(int folder) {
    const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat ours {};
    struct stat linkable {};
    if (fstat(fd, &ours) != 0 || stat(linkablePath(fd).c_str(), &linkable) != 0 ||
        identityIn(ours) != identityIn(linkable)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Makes a file under a temporary name of its own in the folder, with
// `make` (which fails with EEXIST on a name that is taken), known to an
// interruption from before it exists. The name, or why there is none.
Result<std::string> underTemporaryName(int folder,
                                       const std::function<int(const std::string&)>& make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = nextTemporaryName();
        if (!rememberTemporaryFile(folder, temporary)) return lastSystemError();
        if (make(temporary) == 0) return temporary;
        const std::error_code error = lastSystemError();
        forgetTemporaryFile(folder, temporary);
        if (error != std::errc::file_exists) return error;
    }
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace

Result<ReplacingFile> ReplacingFile::create(const std::string& place) {
    const int folder = holdFolderOf(place);
    if (folder < 0) return lastSystemError();
    const std::string target = nameOf(place);
    const std::optional<FileIdentity> replaced = ownFileAt(folder, target);
    // A name the folder's file system cannot take would fail only at the
    // rename, after all the work.
    if (!nameFitsIn(folder, target.size())) {
        ::close(folder);
        return std::make_error_code(std::errc::filename_too_long);
    }
    // A file that replaces one needs a name of its own to be renamed from:
    // only a rename puts a file in another's place at once.
    if (nothingAt(folder, target)) {
        const int fd = namelessFileIn(folder);
        if (fd >= 0) {
            // Held until the file is closed, as for a named one.
            (void)flock(fd, LOCK_EX | LOCK_NB);
            return ReplacingFile(folder, folderPathOf(place), fd, "", replaced);
        }
    }
    int fd = NO_FILE;
    // Owner only: it may hold a plaintext, and it gets the target's
    // permissions only once it is the target. O_EXCL: whatever waits at the
    // name, a file or a link, is another program's and stays as it is.
    Result<std::string> temporary = underTemporaryName(folder, [&](const std::string& name) {
        fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd < 0 ? -1 : 0;
    });
    if (!temporary) {
        ::close(folder);
        return temporary.error();
    }
    identifyTemporaryFile(folder, *temporary, fd);
    // Held until the file is closed. Where the file system has no locks, the
    // sweep cannot lock it either, and passes it by.
    (void)flock(fd, LOCK_EX | LOCK_NB);
    return ReplacingFile(folder, folderPathOf(place), fd, std::move(*temporary), replaced);
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::exchange(other.file_, NO_FILE)),
      temporary_(std::move(other.temporary_)),
      failure_(other.failure_),
      folder_(std::exchange(other.folder_, NO_FILE)),
      folderPath_(std::move(other.folderPath_)),
      replaced_(other.replaced_) {
    other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::failed() {
    keepFirst(failure_, lastSystemError());
    return false;
}

// The file is emptied through its descriptor before it goes: should its name
// have been taken from it, or another name given to it, by another program
// that may write in the folder, no copy of what it held stays under any.
void ReplacingFile::discard() {
    if (file_ == NO_FILE) return;
    if (!temporary_.empty()) {
        if (holdsOurFile(folder_, temporary_, file_)) unlinkat(folder_, temporary_.c_str(), 0);
        forgetTemporaryFile(folder_, temporary_);
    }
    (void)!ftruncate(file_, 0);
    ::close(file_);
    ::close(folder_);
    file_ = folder_ = NO_FILE;
    temporary_.clear();
}

// Linux keeps no mark of a file's origin.
bool ReplacingFile::carryDownloadMarkOf(const std::string&) {
    return true;
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(file_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return failed();
        bytes = bytes.subspan(static_cast<std::size_t>(put));
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

namespace {

// Without leave to replace, the rename refuses a target that exists by the
// time it runs, however late it appeared.
bool renameInto(int folder, const std::string& from, int file, const std::string& to,
                ExistingTarget existing) {
    if (existing == ExistingTarget::Replace) {
        return renameat(folder, from.c_str(), folder, to.c_str()) == 0;
    }
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that rename: a link, too, fails on a name taken.
    if (linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return false;
    // Another file under the temporary name by now is left as it is.
    if (!holdsOurFile(folder, from, file) || unlinkat(folder, from.c_str(), 0) == 0) return true;
    // Rather than a file under two names, one of them hidden: the target
    // that was just made is taken back, and the commit fails whole, for the
    // reason that the unlink gave.
    const int error = errno;
    if (holdsOurFile(folder, to, file)) unlinkat(folder, to.c_str(), 0);
    errno = error;
    return false;
}

// The permissions a new file gets here, 0666 less the umask, as cp gives.
// The umask is read rather than set and set back, which would change it
// for a moment for every thread; where it cannot be read, owner only.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        char* end = nullptr;
        const unsigned long umask = std::strtoul(line.c_str() + 6, &end, 8);
        if (end == line.c_str() + 6) break;
        return 0666 & ~static_cast<mode_t>(umask);
    }
    return 0600;
}

// The permissions the file takes as the target: those of the file it
// replaces, when that is the one create() found, which its owner, the
// caller, chose; else a new file's. Nothing when the name holds what an
// output never replaces: a folder, a device, a pipe, a socket.
std::optional<mode_t> targetMode(int folder, const std::string& target, ExistingTarget existing,
                                 const std::optional<FileIdentity>& replaced) {
    struct stat status {};
    if (fstatat(folder, target.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return newFileMode();
    // The link itself is replaced, never what it points to.
    if (S_ISLNK(status.st_mode)) return newFileMode();
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    const bool checkedOwn = existing == ExistingTarget::Replace && replaced &&
                            *replaced == identityIn(status) && status.st_uid == geteuid();
    return checkedOwn ? status.st_mode & 0777 : newFileMode();
}

// A rename is a change to the folder, which a power cut may lose until the
// folder is flushed too. A folder held only as a place (-wx) cannot be
// flushed, and some file systems cannot flush a folder alone: then the
// whole file system the file is on is flushed.
bool flushFolder(int folder, int file) {
    if (fsync(folder) == 0) return true;
    if (errno != EBADF && errno != EINVAL) return false;
    return syncfs(file) == 0;
}

}  // namespace

// A file without a name gets the target's by a link, which refuses a name
// that is taken. Where it may replace, and a file has appeared at the
// target since the work began, it takes a temporary name first, to be
// renamed from.
bool ReplacingFile::putInPlace(const std::string& name, ExistingTarget existing) {
    if (temporary_.empty()) {
        if (linkat(AT_FDCWD, linkablePath(file_).c_str(), folder_, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST || existing != ExistingTarget::Replace) return false;
        Result<std::string> temporary =
            underTemporaryName(folder_, [&](const std::string& temporaryName) {
                return linkat(AT_FDCWD, linkablePath(file_).c_str(), folder_, temporaryName.c_str(),
                              AT_SYMLINK_FOLLOW);
            });
        if (!temporary) {
            keepFirst(failure_, temporary.error());
            return false;
        }
        identifyTemporaryFile(folder_, *temporary, file_);
        temporary_ = std::move(*temporary);
    }
    return renameInto(folder_, temporary_, file_, name, existing);
}

bool ReplacingFile::commit(const std::string& target, ExistingTarget existing) {
    const std::string name = nameOf(target);
    std::optional<mode_t> mode;
    // Some of these refuse with no call failing (another file under our
    // temporary name, a folder at the target): errno must then hold no
    // earlier call's error, which would be given as the reason.
    errno = 0;
    const bool named = fsync(file_) == 0 && folderStillAt(folder_, folderPath_) &&
                       (temporary_.empty() || holdsOurFile(folder_, temporary_, file_)) &&
                       (mode = targetMode(folder_, name, existing, replaced_)) &&
                       putInPlace(name, existing);
    // POSIX renames by name: another program that may write in the folder
    // can swap the temporary name for a file of its own between the look
    // above and the rename, or the target's right after it. What the target
    // holds now is looked at, through the same descriptor as every call
    // here, before the file is given its mode or the run said to succeed.
    if (named) errno = 0;
    if (!named || !holdsOurFile(folder_, name, file_)) {
        failed();
        discard();
        return false;
    }
    if (!temporary_.empty()) forgetTemporaryFile(folder_, temporary_);
    temporary_.clear();
    // Only now that it is the target: until then a plaintext is its owner's
    // alone, under a name that a failure or a kill may leave behind.
    const bool given = fchmod(file_, *mode) == 0 || failed();
    const bool lasting = flushFolder(folder_, file_) || failed();
    // Flushed before the rename: closing it has nothing left to report.
    ::close(file_);
    ::close(folder_);
    file_ = folder_ = NO_FILE;
    return given && lasting;
}
