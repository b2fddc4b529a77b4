#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "files.h"

static constexpr int NO_FILE = -1;

bool fileExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

std::optional<InputFile> InputFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return InputFile(fd, static_cast<std::uint64_t>(status.st_size));
}

InputFile::InputFile(InputFile&& other) noexcept : file_(other.file_), size_(other.size_) {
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
        if (got <= 0) return false;
        buffer = buffer.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool InputFile::sizeUnchanged() const {
    struct stat status {};
    return fstat(file_, &status) == 0 && static_cast<std::uint64_t>(status.st_size) == size_;
}

static std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<ReplacingFile> ReplacingFile::create(const std::string& place) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(place);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder + "/.morvane-" + std::to_string(getpid()) + "-" +
                                      std::to_string(counter++) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return ReplacingFile(fd, temporary);
        if (errno != EEXIST) return std::nullopt;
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

void ReplacingFile::discard() {
    if (file_ != NO_FILE) ::close(file_);
    file_ = NO_FILE;
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(file_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(put));
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

// Without leave to replace, the rename refuses a target that exists by the
// time it runs, however late it appeared.
static bool renameInto(const std::string& from, const std::string& to, ExistingTarget existing) {
    if (existing == ExistingTarget::Replace) return std::rename(from.c_str(), to.c_str()) == 0;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that rename: a link, too, fails on a name taken.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    std::remove(from.c_str());
    return true;
}

bool ReplacingFile::commit(const std::string& target, ExistingTarget existing) {
    const bool flushed = fsync(file_) == 0;
    const bool closed = ::close(file_) == 0;
    file_ = NO_FILE;
    if (!flushed || !closed || !renameInto(temporary_, target, existing)) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}
