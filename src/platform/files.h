#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Leaves new elements uninitialised unless a value is given. Every buffer of
// bytes here is filled right after it is made, and zero-filling a whole file's
// worth first would touch every fresh page on one thread before the parallel
// read that fills it could.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <typename U>
    void construct(U* at) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Bytes(n) and resize(n) leave the new bytes undefined; Bytes(n, 0) zeroes them.
using Bytes = std::vector<unsigned char, UninitialisedAllocator<unsigned char>>;

#ifdef _WIN32
using NativeFile = void*;
#else
using NativeFile = int;
#endif

// Room for all the bytes of a file or stream, left undefined, on large pages
// where the system has them; nothing when the process cannot have that much
// memory, which a caller reports as a failure rather than ending the program.
[[nodiscard]] std::optional<Bytes> wholeBuffer(std::uint64_t size);

// Paths are UTF-8 text.
bool fileExists(const std::string& path);
// All bytes of the file, or nothing when it cannot be opened or read to its end.
std::optional<Bytes> readWholeFile(const std::string& path);
// Creates or replaces the file with exactly these bytes, through ReplacingFile.
[[nodiscard]] bool writeWholeFile(const std::string& path, std::span<const unsigned char> bytes);

// A file opened for reading at any offset, from several threads at once.
class InputFile {
  public:
    [[nodiscard]] static std::optional<InputFile> open(const std::string& path);
    InputFile(InputFile&& other) noexcept;
    // The file this one held is closed with `other`.
    InputFile& operator=(InputFile&& other) noexcept {
        std::swap(file_, other.file_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~InputFile();

    std::uint64_t size() const { return size_; }
    // Fills the whole buffer from the bytes at the offset, or fails.
    [[nodiscard]] bool readAt(std::uint64_t offset, std::span<unsigned char> buffer) const;

  private:
    InputFile(NativeFile file, std::uint64_t size) : file_(file), size_(size) {}
    NativeFile file_;
    std::uint64_t size_;
};

// Writes a file under a temporary name in the target's own folder and puts it
// in the target's place only on commit, after it is flushed to disk. Without a
// commit the temporary file is removed and the target stays as it was, so a
// failed or interrupted write never leaves a half file, nor loses the old one.
class ReplacingFile {
  public:
    [[nodiscard]] static std::optional<ReplacingFile> create(const std::string& target);
    ReplacingFile(ReplacingFile&& other) noexcept;
    // The write this one held is discarded with `other`.
    ReplacingFile& operator=(ReplacingFile&& other) noexcept {
        std::swap(file_, other.file_);
        std::swap(temporary_, other.temporary_);
        std::swap(target_, other.target_);
        return *this;
    }
    ~ReplacingFile();

    [[nodiscard]] bool write(std::span<const unsigned char> bytes);
    [[nodiscard]] bool commit();

  private:
    ReplacingFile(NativeFile file, std::string temporary, std::string target)
        : file_(file), temporary_(std::move(temporary)), target_(std::move(target)) {}
    void discard();

    NativeFile file_;
    std::string temporary_;
    std::string target_;
};
