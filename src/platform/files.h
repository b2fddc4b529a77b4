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
bool fileExists(const std::string& path);
// All bytes of the file, or nothing when it cannot be opened or read to its end.
std::optional<Bytes> readWholeFile(const std::string& path);
// Creates or replaces the file with exactly these bytes, through ReplacingFile.
[[nodiscard]] bool writeWholeFile(const std::string& path, std::span<const unsigned char> bytes);

// A file opened for reading from start to end.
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
    // Fills the whole buffer from the current position, or fails.
    [[nodiscard]] bool read(std::span<unsigned char> buffer);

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
