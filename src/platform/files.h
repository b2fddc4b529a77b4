#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
    // Nothing, at once, for what is not a regular file (a pipe, a device).
    [[nodiscard]] static std::optional<InputFile> open(const std::string& path);
    InputFile(InputFile&& other) noexcept;
    // The file this one held is closed with `other`.
    InputFile& operator=(InputFile&& other) noexcept {
        std::swap(file_, other.file_);
        std::swap(version_, other.version_);
        return *this;
    }
    ~InputFile();

    // The size when the file was opened.
    std::uint64_t size() const { return version_.size; }
    // Fills the whole buffer from the bytes at the offset, or fails.
    [[nodiscard]] bool readAt(std::uint64_t offset, std::span<unsigned char> buffer) const;
    // False when the file is no longer the version that was opened: its
    // size, its time of last write or of last change differ, as its file
    // system keeps them. What bytes were read after the open and before
    // this are then of one version only, within what those times can tell
    // (files_posix.cpp and files_win32.cpp say what each system cannot).
    [[nodiscard]] bool unchanged() const {
        const std::optional<Version> now = versionOf(file_);
        return now && *now == version_;
    }

  private:
    // What tells one version of a file from another: which file it is, on
    // which volume, and its size and times, in the file system's own units.
    struct Version {
        std::uint64_t volume = 0;
        std::uint64_t fileHigh = 0;  // the file's number on its volume, up to 128 bits
        std::uint64_t fileLow = 0;
        std::uint64_t size = 0;
        // Times as the system keeps them: POSIX seconds and nanoseconds,
        // Windows intervals of 100 ns (and nothing in the second place).
        std::array<std::int64_t, 2> written{};
        std::array<std::int64_t, 2> changed{};
        bool operator==(const Version&) const = default;
    };
    [[nodiscard]] static std::optional<Version> versionOf(NativeFile file);

    InputFile(NativeFile file, const Version& version) : file_(file), version_(version) {}
    NativeFile file_;
    Version version_;
};

// What a commit does when a file already has the target's name: leaves it
// (the commit fails) or puts the new file in its place.
enum class ExistingTarget { Keep, Replace };

// Writes a file under a temporary name and puts it in its target's place only
// on commit, after it is flushed to disk. Without a commit the temporary file
// is removed and the target stays as it was, so a failed or interrupted write
// never leaves a half file, nor loses the old one. On Windows the temporary
// file stays open, shared for nothing, from its making to its commit or
// removal, which go through its handle.
class ReplacingFile {
  public:
    // The temporary file is made in the folder of `place`; the target that
    // commit() gives must be in that folder too.
    [[nodiscard]] static std::optional<ReplacingFile> create(const std::string& place);
    ReplacingFile(ReplacingFile&& other) noexcept;
    // The write this one held is discarded with `other`.
    ReplacingFile& operator=(ReplacingFile&& other) noexcept {
        std::swap(file_, other.file_);
        std::swap(temporary_, other.temporary_);
        return *this;
    }
    ~ReplacingFile();

    // From one thread at a time.
    [[nodiscard]] bool writeAt(std::uint64_t offset, std::span<const unsigned char> bytes);
    // Flushes the file, renames it to the target and flushes that too, so
    // that a success outlasts a power cut. What is renamed is the file this
    // one wrote, never another file put under its temporary name meanwhile,
    // which fails the commit and is left as it is. On failure the temporary
    // file is gone and the target is as it was, but for a rename that
    // cannot be flushed to disk: the commit then fails with the new file in
    // place. On POSIX the temporary file is its owner's only until then; the
    // target takes the permissions of the file it replaces, or a new file's.
    // A folder, a device, a pipe or a socket is never replaced; a link is,
    // itself.
    [[nodiscard]] bool commit(const std::string& target, ExistingTarget existing);

  private:
    ReplacingFile(NativeFile file, std::string temporary)
        : file_(file), temporary_(std::move(temporary)) {}
    void discard();

    NativeFile file_;
    std::string temporary_;
};
