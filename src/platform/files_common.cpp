#include <algorithm>
#include <atomic>
#include <new>

#include "files.h"
#include "large_pages.h"
#include "parallel_for.h"

// Pieces of a file are read on all cores: on one thread, copying from the
// system's cache and taking the page fault of every fresh page of the buffer
// made reading a large file slower than copying it.
static constexpr std::size_t READ_PIECE = std::size_t{4} << 20;

std::optional<Bytes> wholeBuffer(std::uint64_t size) {
    if (size > SIZE_MAX) return std::nullopt;
    Bytes bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // Large pages: fewer faults while the buffer is filled, and freeing a
    // GiB of 4 KiB pages took 0.17 s at the end of an encryption.
    preferLargePages(bytes);
    return bytes;
}

std::optional<Bytes> readWholeFile(const std::string& path) {
    std::optional<InputFile> file = InputFile::open(path);
    if (!file) return std::nullopt;
    std::optional<Bytes> buffer = wholeBuffer(file->size());
    if (!buffer) return std::nullopt;
    Bytes& bytes = *buffer;
    std::atomic<bool> complete = true;
    parallelFor((bytes.size() + READ_PIECE - 1) / READ_PIECE, [&](std::size_t i) {
        const std::size_t at = i * READ_PIECE;
        const std::span<unsigned char> piece =
            std::span(bytes).subspan(at, std::min(READ_PIECE, bytes.size() - at));
        if (complete && !file->readAt(at, piece)) complete = false;
    });
    if (!complete) return std::nullopt;
    return buffer;
}

bool writeWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
    std::optional<ReplacingFile> file = ReplacingFile::create(path);
    return file && file->write(bytes) && file->commit();
}
