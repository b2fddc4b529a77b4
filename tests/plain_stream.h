#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "container/container_reader.h"
#include "container/container_writer.h"
#include "container/data_digest.h"
#include "container/records.h"
#include "container/segment_layout.h"
#include "platform/files.h"

// A plain stream built call by call, as a writer lays out records: the
// tests' way to make streams that no writer of ours would make.
class PlainStream {
  public:
    PlainStream& int32(std::int32_t value) { return number(static_cast<std::uint32_t>(value), 4); }
    PlainStream& length(std::uint64_t value) { return number(value, 8); }
    PlainStream& raw(std::span<const unsigned char> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    PlainStream& text(std::string_view text) {
        return raw({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    }
    PlainStream& block(std::span<const unsigned char> bytes) {
        return length(bytes.size()).raw(bytes);
    }
    const Bytes& bytes() const { return bytes_; }

  private:
    PlainStream& number(std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            bytes_.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
        return *this;
    }
    Bytes bytes_;
};

inline std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The records of an encrypted file of this data under this password.
inline PlainStream encryptedFileStream(std::string_view password,
                                       std::span<const unsigned char> data) {
    return PlainStream()
        .int32(FILE_MAGIC)
        .text(dataDigest(bytesOf(password)))
        .text(dataDigest(data))
        .block(data);
}

// Seals a plain stream as a whole container at `path`.
[[nodiscard]] inline bool writePlainStream(const std::string& path, std::string_view password,
                                           std::span<const unsigned char> stream,
                                           KdfCost cost = KdfCost::cheapest()) {
    std::optional<ReplacingFile> file = ReplacingFile::create(path);
    if (!file) return false;
    ContainerWriter writer(*file);
    if (!writer.start(password, cost)) return false;
    const SegmentLayout layout = SegmentLayout::ofStream(stream.size());
    Bytes sealed(SEALED_SEGMENT_SIZE);
    for (std::uint64_t i = 0; i < layout.segments(); ++i) {
        writer.seal(i, layout.isLast(i), stream.subspan(i * SEGMENT_SIZE, layout.plainSize(i)),
                    sealed.data());
        if (!file->writeAt(layout.fileOffset(i), std::span(sealed).first(layout.sealedSize(i)))) {
            return false;
        }
    }
    return file->commit(path, ExistingTarget::Replace);
}

// A container's plain stream, segment by segment, as far as it authenticates.
struct PlainStreamRead {
    OpenFailure failure = OpenFailure::None;
    std::uint64_t authenticSegments = 0;  // before the first that failed
    bool complete = false;                // every segment authenticated
    Bytes stream;                         // the authentic segments' bytes
};

inline PlainStreamRead readPlainStream(const std::string& path, std::string_view password) {
    PlainStreamRead read;
    ContainerReader reader;
    read.failure = reader.open(path, password);
    if (read.failure != OpenFailure::None || !reader.layout()) return read;
    const SegmentLayout& layout = *reader.layout();
    Bytes sealed(SEALED_SEGMENT_SIZE);
    Bytes plain(SEGMENT_SIZE);
    for (std::uint64_t i = 0; i < layout.segments(); ++i) {
        if (reader.readSegment(i, sealed.data(), plain.data()) != SegmentRead::Authentic) {
            return read;
        }
        read.stream.insert(read.stream.end(), plain.begin(), plain.begin() + layout.plainSize(i));
        ++read.authenticSegments;
    }
    read.complete = true;
    return read;
}
