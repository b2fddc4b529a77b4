#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_identity.h"
#include "platform/result.h"

using Bytes = std::vector<unsigned char>;

#ifdef _WIN32
using NativeFile = void*;
#else
using NativeFile = int;
#endif

// Paths are UTF-8 text.

// A file opened for reading at any offset, from several threads at once.
class InputFile {
  public:
    // Nothing, at once and for no system's reason, for what is not a
    // regular file (a pipe, a device).
    static Result<InputFile> open(const std::string& path);
    InputFile(InputFile&& other) noexcept;
    // The file this one held is closed with `other`.
    InputFile& operator=(InputFile&& other) noexcept {
        std::swap(file_, other.file_);
        std::swap(version_, other.version_);
        failure_ = other.failure_.exchange(failure_.load());
        return *this;
    }
    ~InputFile();

    // The size when the file was opened.
    std::uint64_t size() const { return version_.size; }
    // Fills the whole buffer from the bytes at the offset, or fails.
    [[nodiscard]] bool readAt(std::uint64_t offset, std::span<unsigned char> buffer) const;
    // The system's reason for the first read that failed, or none.
    std::error_code failure() const { return {failure_.load(), std::system_category()}; }
    // False when the file is no longer the version that was opened: its
    // size, its time of last write or of last change differ, as its file
    // system keeps them, or it holds more than its size at the open, which a
    // reader that stops there would never see (a file that grew, or one the
    // system makes up as it is read, as those of /proc, whose size is 0).
    // What bytes were read after the open and before this are then of one
    // version only, within what those times can tell (files_posix.cpp and
    // files_win32.cpp say what each system cannot).
    // A read that fails there is no end: the file is then not known to be
    // unchanged, and the failure is kept as a read's (failure()).
    [[nodiscard]] bool unchanged() const {
        const std::optional<Version> now = versionOf(file_);
        return now && *now == version_ && endsAt(version_.size);
    }

  private:
    // True when a read at the offset gives nothing at all: a clean end of
    // the file. False when it gives a byte, or fails (kept).
    [[nodiscard]] bool endsAt(std::uint64_t offset) const;

    // What tells one version of a file from another: which file it is, on
    // which volume, and its size and times, in the file system's own units.
    struct Version {
        FileIdentity file;
        std::uint64_t size = 0;
        // Times as the system keeps them: POSIX seconds and nanoseconds,
        // Windows intervals of 100 ns (and nothing in the second place).
        std::array<std::int64_t, 2> written{};
        std::array<std::int64_t, 2> changed{};
        bool operator==(const Version&) const = default;
    };
    [[nodiscard]] static std::optional<Version> versionOf(NativeFile file);

    InputFile(NativeFile file, const Version& version) : file_(file), version_(version) {}
    // Keeps the error of the read that just failed, unless one is kept.
    void keepReadFailure() const;

    NativeFile file_;
    Version version_;
    mutable std::atomic<int> failure_ = 0;  // the system's error number
};

// What a commit does when a file already has the target's name: leaves it
// (the commit fails) or puts the new file in its place.
enum class ExistingTarget { Keep, Replace };

// Writes a file under a temporary name and puts it in its target's place only
// on commit, after it is flushed to disk. On Linux, where nothing stands at
// the target when the write begins and the file system can make one, the
// file has no name at all until the commit links it in as the target. Without a commit the
// temporary file is removed and the target stays as it was, so a failed or interrupted write never
// leaves a half file, nor loses the old one. On POSIX the target's folder is held open from the
// making to the commit or removal, and the temporary file is made, checked, renamed, removed and
// flushed through it, so that these reach the folder the file was made in whatever becomes of the
// folder's name; the file is locked while it is open, so that the sweep of what killed runs left
// (stale_temporary_files.h) passes it by. On Windows the temporary file stays open, shared for
// nothing, from its making to its commit or removal, which go through its handle.
class ReplacingFile {
  public:
    // The temporary file is made in the folder of `place`; the target that
    // commit() gives must be in that folder too. Nothing when it cannot be
    // made there, or when the target's name is longer than that folder's
    // file system takes. The file that stands at `place` now is the one
    // whose permissions (POSIX) or security and attributes (Windows) a
    // replacing commit may keep. On Windows the temporary file is its
    // user's only until the commit and goes by itself when the process ends
    // before it, killed too; the folder is held open until then, so that it
    // can be neither renamed nor removed; and a commit replaces no other
    // file than the one that stood at `place`.
    static Result<ReplacingFile> create(const std::string& place);
    ReplacingFile(ReplacingFile&& other) noexcept;
    // The write this one held is discarded with `other`.
    ReplacingFile& operator=(ReplacingFile&& other) noexcept {
        std::swap(file_, other.file_);
        std::swap(temporary_, other.temporary_);
        std::swap(failure_, other.failure_);
#ifndef _WIN32
        std::swap(folder_, other.folder_);
        std::swap(folderPath_, other.folderPath_);
        std::swap(replaced_, other.replaced_);
#else
        std::swap(place_, other.place_);
#endif
        return *this;
    }
    ~ReplacingFile();

    // The output is made from `source` (the container it decrypts, the file
    // it encrypts) and takes on the mark that Windows gives a file from the
    // internet, which the source has, when it is committed; nothing on a
    // system or a volume without such marks. False when the source's mark
    // cannot be read.
    [[nodiscard]] bool carryDownloadMarkOf(const std::string& source);

    // From one thread at a time.
    [[nodiscard]] bool writeAt(std::uint64_t offset, std::span<const unsigned char> bytes);
    // Flushes the file, renames it to the target and flushes that too, so
    // that a success outlasts a power cut. What is renamed is the file this
    // one wrote, never another file put under its temporary name meanwhile,
    // which fails the commit and is left as it is; and the target's name
    // is looked at after the rename: when it does not hold the file this
    // one wrote (another program swapped a name between the look and the
    // rename), the commit fails. On failure the temporary file is gone, and
    // emptied wherever another program has put it, and the target is as it
    // was, but for a rename that cannot be flushed to disk, or whose file
    // cannot be given its permissions (the commit then fails with the new
    // file in place), or a swap seen after the rename (the target then
    // holds what the other program put under the temporary name). On
    // POSIX the temporary file is its owner's only until it is renamed; the
    // target then takes the permissions of the file it replaces, when that
    // is the caller's own file that stood there at create(), else a new
    // file's: another user's file put there meanwhile gives it nothing. The
    // commit fails, too, when the folder's path no longer leads to the
    // folder the file was made in (it was renamed or replaced). A folder, a
    // device, a pipe or a socket is never replaced; a link is, itself.
    [[nodiscard]] bool commit(const std::string& target, ExistingTarget existing);

    // The system's reason for the first of the calls above that failed, or
    // none: some failures have none (another file under the temporary name).
    std::error_code failure() const {
        return failure_;
    }

  private:
#ifdef _WIN32
    // What Windows keeps of the output's place from create() to commit().
    struct Place;
    ReplacingFile(NativeFile file, std::string temporary, std::unique_ptr<Place> place);
#else
    ReplacingFile(int folder, std::string folderPath, NativeFile file, std::string temporary,
                  std::optional<FileIdentity> replaced)
        : file_(file),
          temporary_(std::move(temporary)),
          folder_(folder),
          folderPath_(std::move(folderPath)),
          replaced_(replaced) {}
#endif
    void discard();
    // Keeps the error of the call that just failed, unless one is kept, and
    // returns false.
    bool failed();
#ifndef _WIN32
    [[nodiscard]] bool putInPlace(const std::string& name, ExistingTarget existing);
#endif

    NativeFile file_;
    // POSIX: its name in the folder, empty while it has none; Windows: its
    // path.
    std::string temporary_;
    std::error_code failure_;
#ifdef _WIN32
    std::unique_ptr<Place> place_;
#else
    int folder_;              // the folder held open
    std::string folderPath_;  // as the place spelled it, "." for a bare name
    // The caller's own regular file that stood at the target at create().
    std::optional<FileIdentity> replaced_;
#endif
};
