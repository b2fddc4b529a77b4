#include "container/container_reader.h"

#include <memory>
#include <new>
#include <span>

#include "container/plain_buffer.h"

Verdict ContainerReader::open(const ByteSource& source, std::string_view password,
                              const DerivedKeys* derived) {
    source_ = nullptr;
    layout_.reset();
    if (const Verdict verdict = readHeader(source, header_); verdict != Verdict::Sound) {
        return verdict;
    }
    if (derived && derived->header == header_) {
        copyKeys(derived->keys, keys_);
    } else if (!deriveKeys(password, header_, keys_)) {
        return Verdict::Unreadable;
    }
    if (!headerIsAuthentic(header_, keys_.header)) return Verdict::WrongPassword;
    cipher_.emplace(keys_.payload, header_);
    source_ = &source;
    layout_ = SegmentLayout::ofPayload(source.size() - HEADER_SIZE);
    return Verdict::Sound;
}

Verdict ContainerReader::readFrom(const ByteSource& source) {
    Header header{};
    if (source.size() < HEADER_SIZE) return Verdict::Tampered;
    if (!source.readAt(0, header)) return Verdict::Unreadable;
    if (header != header_) return Verdict::Tampered;
    source_ = &source;
    layout_ = SegmentLayout::ofPayload(source.size() - HEADER_SIZE);
    return Verdict::Sound;
}

SegmentRead ContainerReader::readSegment(std::uint64_t index, unsigned char* sealed,
                                         unsigned char* plain) const {
    if (!layout_ || index >= layout_->segments()) return SegmentRead::Unauthentic;
    if (!readSealed(index, sealed)) return SegmentRead::Unreadable;
    return openSealed(index, sealed, plain) ? SegmentRead::Authentic : SegmentRead::Unauthentic;
}

bool ContainerReader::readSealed(std::uint64_t index, unsigned char* sealed) const {
    return source_->readAt(layout_->fileOffset(index), {sealed, layout_->sealedSize(index)});
}

bool ContainerReader::openSealed(std::uint64_t index, const unsigned char* sealed,
                                 unsigned char* plain) const {
    return cipher_->open(index, layout_->isLast(index), {sealed, layout_->sealedSize(index)},
                         plain);
}

Verdict ContainerReader::checkRecords(std::string_view password, RecordsHead& head) const {
    if (!layout_) return Verdict::Tampered;
    try {
        const auto sealed = std::make_unique_for_overwrite<unsigned char[]>(layout_->sealedSize(0));
        PlainBuffer plain(layout_->plainSize(0));
        switch (readSegment(0, sealed.get(), plain.data())) {
            case SegmentRead::Authentic:
                break;
            case SegmentRead::Unauthentic:
                return Verdict::Tampered;
            case SegmentRead::Unreadable:
                return Verdict::Unreadable;
        }
        head = parseRecordsHead(plain.bytes());
    } catch (const std::bad_alloc&) {
        // Without memory a sound file cannot be read: that says nothing of
        // whether it was altered.
        return Verdict::Unreadable;
    }
    return checkRecordsHead(head, password, layout_->streamSize());
}
