#include "files.h"

std::optional<Bytes> readWholeFile(const std::string& path) {
    std::optional<InputFile> file = InputFile::open(path);
    if (!file || file->size() > SIZE_MAX) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(file->size()));
    if (!file->read(bytes)) return std::nullopt;
    return bytes;
}

bool writeWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
    std::optional<ReplacingFile> file = ReplacingFile::create(path);
    return file && file->write(bytes) && file->commit();
}
