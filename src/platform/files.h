#pragma once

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
        std::swap(size_, other.size_);
        return *this;
    }
    ~InputFile();

    // The size when the file was opened.
    std::uint64_t size() const { return size_; }
    // Fills the whole buffer from the bytes at the offset, or fails.
    [[nodiscard]] bool readAt(std::uint64_t offset, std::span<unsigned char> buffer) const;
    // False when the file is no longer as long as when it was opened.
    [[nodiscard]] bool sizeUnchanged() const;

  private:
    InputFile(NativeFile file, std::uint64_t size) : file_(file), size_(size) {}
    NativeFile file_;
    std::uint64_t size_;
};

// What a commit does when a file already has the target's name: leaves it
// (the commit fails) or puts the new file in its place.
enum class ExistingTarget { Keep, Replace };

// Writes a file under a temporary name and puts it in its target's place only
// on commit, after it is flushed to disk. Without a commit the temporary file
// is removed and the target stays as it was, so a failed or interrupted write
// never leaves a half file, nor loses the old one.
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
    // Flushes the file and renames it to the target. On failure the
    // temporary file is gone and the target is as it was. On POSIX the
    // temporary file is its owner's only until then; the target takes the
    // permissions of the file it replaces, or a new file's. A folder, a
    // device, a pipe or a socket is never replaced; a link is, itself.
    [[nodiscard]] bool commit(const std::string& target, ExistingTarget existing);

  private:
    ReplacingFile(NativeFile file, std::string temporary)
        : file_(file), temporary_(std::move(temporary)) {}
    void discard();

    NativeFile file_;
    std::string temporary_;
};
