#include "container/container_reader.h"

#include <span>

OpenFailure ContainerReader::open(const std::string& path, std::string_view password) {
    path_ = path;
    file_ = InputFile::open(path_);
    if (!file_) return OpenFailure::Unreadable;
    fileSize_ = file_->size();
    if (fileSize_ < HEADER_SIZE) return OpenFailure::NotContainer;
    if (!file_->readAt(0, header_)) return OpenFailure::Unreadable;
    if (!isReadableHeader(header_)) return OpenFailure::NotContainer;
    if (!deriveKeys(password, header_, keys_)) return OpenFailure::Unreadable;
    if (!headerIsAuthentic(header_, keys_.header)) return OpenFailure::WrongPassword;
    cipher_.emplace(keys_.payload, header_);
    layout_ = SegmentLayout::ofPayload(fileSize_ - HEADER_SIZE);
    return OpenFailure::None;
}

SegmentRead ContainerReader::readSegment(std::uint64_t index, unsigned char* sealed,
                                         unsigned char* plain) const {
    if (!layout_ || index >= layout_->segments()) return SegmentRead::Unauthentic;
    const std::span<unsigned char> bytes(sealed, layout_->sealedSize(index));
    if (!file_ || !file_->readAt(layout_->fileOffset(index), bytes)) return SegmentRead::Unreadable;
    return cipher_->open(index, layout_->isLast(index), bytes, plain) ? SegmentRead::Authentic
                                                                      : SegmentRead::Unauthentic;
}

SegmentRead ContainerReader::reopen() {
    file_ = InputFile::open(path_);
    if (!file_) return SegmentRead::Unreadable;
    Header header{};
    if (file_->size() < HEADER_SIZE) return SegmentRead::Unauthentic;
    if (!file_->readAt(0, header)) return SegmentRead::Unreadable;
    return file_->size() == fileSize_ && header == header_ ? SegmentRead::Authentic
                                                           : SegmentRead::Unauthentic;
}
