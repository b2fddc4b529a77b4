#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/failure_reason.h"
#include "platform/files.h"
#include "platform/folder_of.h"
#include "platform/open_folder_posix.h"
#include "platform/temporary_files_posix.h"
#include "platform/temporary_name.h"

static constexpr int NO_FILE = -1;

// Only a regular file is read: opening a FIFO would wait for a writer, and
// opening some devices does something (a tape rewinds). The name is looked
// at first, and the file opened without waiting, in case it was changed in
// between.
std::optional<InputFile> InputFile::open(const std::string& path) {
    struct stat named {};
    if (stat(path.c_str(), &named) != 0) return noted(std::nullopt);
    if (!S_ISREG(named.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return noted(std::nullopt);
    const std::optional<Version> version = versionOf(fd);
    if (!version) {
        ::close(fd);
        return std::nullopt;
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
        .volume = static_cast<std::uint64_t>(status.st_dev),
        .fileLow = static_cast<std::uint64_t>(status.st_ino),
        .size = static_cast<std::uint64_t>(status.st_size),
        .written = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec},
        .changed = {status.st_ctim.tv_sec, status.st_ctim.tv_nsec},
    };
}

InputFile::InputFile(InputFile&& other) noexcept : file_(other.file_), version_(other.version_) {
    other.file_ = NO_FILE;
}

InputFile::~InputFile() {
    if (file_ != NO_FILE) ::close(file_);
}

bool InputFile::readAt(std::uint64_t offset, std::span<unsigned char> buffer) const {
    while (!buffer.empty()) {
        const ssize_t got =
            ::pread(file_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return noted(false);
        if (got == 0) return false;
        buffer = buffer.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

std::optional<ReplacingFile> ReplacingFile::create(const std::string& place) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(place);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary =
            folder + temporaryFileName(static_cast<unsigned long>(getpid()), counter++);
        if (!rememberTemporaryFile(temporary)) return std::nullopt;
        // Owner only: it may hold a plaintext, and it gets the target's
        // permissions only when it becomes the target.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            identifyTemporaryFile(temporary, fd);
            return ReplacingFile(fd, temporary);
        }
        if (errno != EEXIST) noteFailedCall();
        const int error = errno;
        forgetTemporaryFile(temporary);
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(other.file_), temporary_(std::move(other.temporary_)) {
    other.file_ = NO_FILE;
    other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    discard();
}

// Whether the name is still the file written through the descriptor. In a
// folder where others may write, without the sticky bit that /tmp has,
// another program can rename our file away and put another one under its
// name, which is then theirs: neither renamed into the target nor removed.
// A swap between this look and the rename or removal that follows it stays
// possible, as POSIX goes by name only.
static bool holdsOurFile(const std::string& name, int file) {
    struct stat ours {};
    struct stat named {};
    return fstat(file, &ours) == 0 && lstat(name.c_str(), &named) == 0 &&
           ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

void ReplacingFile::discard() {
    if (file_ == NO_FILE) return;
    if (holdsOurFile(temporary_, file_)) unlink(temporary_.c_str());
    forgetTemporaryFile(temporary_);
    ::close(file_);
    file_ = NO_FILE;
    temporary_.clear();
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(file_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return noted(false);
        bytes = bytes.subspan(static_cast<std::size_t>(put));
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

// Without leave to replace, the rename refuses a target that exists by the
// time it runs, however late it appeared.
static bool renameInto(const std::string& from, int file, const std::string& to,
                       ExistingTarget existing) {
    if (existing == ExistingTarget::Replace) return std::rename(from.c_str(), to.c_str()) == 0;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that rename: a link, too, fails on a name taken.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (holdsOurFile(from, file)) unlink(from.c_str());
    return true;
}

// The permissions a new file gets here, 0666 less the umask, as cp gives.
// The umask is read rather than set and set back, which would change it
// for a moment for every thread; where it cannot be read, owner only.
static mode_t newFileMode() {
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
// replaces, which its owner chose, or a new file's. Nothing when the name
// holds what an output never replaces: a folder, a device, a pipe, a socket.
static std::optional<mode_t> targetMode(const std::string& target, ExistingTarget existing) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) return newFileMode();
    if (S_ISREG(status.st_mode)) {
        return existing == ExistingTarget::Replace ? status.st_mode & 0777 : newFileMode();
    }
    // The link itself is replaced, never what it points to.
    if (S_ISLNK(status.st_mode)) return newFileMode();
    return std::nullopt;
}

// A rename is a change to the folder, which a power cut may lose until the
// folder is flushed too. A folder that may be written but not read (-wx)
// cannot be opened to flush it, and some file systems cannot flush a
// folder alone: then the whole file system the file is on is flushed.
static bool flushFolderOf(const std::string& target, int file) {
    const int folder = openFolderOf(target);
    if (folder >= 0) {
        const bool flushed = fsync(folder) == 0;
        const int error = errno;
        ::close(folder);
        if (flushed) return true;
        if (error != EINVAL) return false;
    }
    return syncfs(file) == 0;
}

bool ReplacingFile::commit(const std::string& target, ExistingTarget existing) {
    const std::optional<mode_t> mode = targetMode(target, existing);
    const bool flushed = mode && fchmod(file_, *mode) == 0 && fsync(file_) == 0;
    if (!flushed || !holdsOurFile(temporary_, file_) ||
        !renameInto(temporary_, file_, target, existing)) {
        noteFailedCall();
        discard();
        return false;
    }
    forgetTemporaryFile(temporary_);
    temporary_.clear();
    const bool lasting = flushFolderOf(target, file_) || noted(false);
    // Flushed before the rename: closing it has nothing left to report.
    ::close(file_);
    file_ = NO_FILE;
    return lasting;
}
