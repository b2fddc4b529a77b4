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
#include "memory_bytes.h"
#include "platform/files.h"
#include "platform/gcc_false_positive.h"
#include "temp_folder.h"

// A plain stream built call by call, as a writer lays out records: the
// tests' way to make streams that no writer of ours would make.
class PlainStream {
  public:
    PlainStream& int32(std::int32_t value) { return number(static_cast<std::uint32_t>(value), 4); }
    PlainStream& length(std::uint64_t value) { return number(value, 8); }
    PlainStream& raw(std::span<const unsigned char> bytes) {
        // Bytes appended after others: GCC 12's false overflow.
        GCC_FALSE_POSITIVE_BEGIN("-Wstringop-overflow")
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        GCC_FALSE_POSITIVE_END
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
            // A byte appended after others: GCC 12's false overflow.
            GCC_FALSE_POSITIVE_BEGIN("-Wstringop-overflow")
            bytes_.push_back(static_cast<unsigned char>(value >> (8 * i)));
            GCC_FALSE_POSITIVE_END
        }
        return *this;
    }
    Bytes bytes_;
};

inline std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The text's bytes, in a buffer of their own.
inline Bytes toBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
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

// Seals a plain stream's segments with a started writer, into its sink
// after the header.
inline void sealSegments(ContainerWriter& writer, std::span<const unsigned char> stream) {
    const SegmentLayout layout = SegmentLayout::ofStream(stream.size());
    // The first segment is the largest.
    Bytes sealed(layout.sealedSize(0));
    for (std::uint64_t i = 0; i < layout.segments(); ++i) {
        writer.seal(i, layout.isLast(i), stream.subspan(i * SEGMENT_SIZE, layout.plainSize(i)),
                    sealed.data());
        (void)writer.sink().writeAt(layout.fileOffset(i),
                                    std::span(sealed).first(layout.sealedSize(i)));
    }
}

// A plain stream sealed as a whole container, in memory; empty when the
// cost is one the writer refuses.
inline Bytes sealPlainStream(std::string_view password, std::span<const unsigned char> stream,
                             KdfCost cost = KdfCost::cheapest()) {
    MemorySink sink;
    ContainerWriter writer(sink);
    if (!writer.start(password, cost)) return {};
    sealSegments(writer, stream);
    return sink.bytes;
}

// Seals a plain stream as a whole container at `path`.
[[nodiscard]] inline bool writePlainStream(const std::string& path, std::string_view password,
                                           std::span<const unsigned char> stream,
                                           KdfCost cost = KdfCost::cheapest()) {
    const Bytes container = sealPlainStream(password, stream, cost);
    if (container.empty()) return false;
    writeFile(path, std::string(container.begin(), container.end()));
    return true;
}

// A container's plain stream, segment by segment, as far as it authenticates.
struct PlainStreamRead {
    Verdict opened = Verdict::Sound;
    std::uint64_t authenticSegments = 0;  // before the first that failed
    bool complete = false;                // every segment authenticated
    Bytes stream;                         // the authentic segments' bytes
};

// From a reader that opened a container.
inline PlainStreamRead readPlainStream(const ContainerReader& reader) {
    PlainStreamRead read;
    if (!reader.layout()) return read;
    const SegmentLayout& layout = *reader.layout();
    Bytes sealed(layout.sealedSize(0));
    Bytes plain(layout.plainSize(0));
    read.stream.reserve(layout.streamSize());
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

inline PlainStreamRead readPlainStream(std::span<const unsigned char> container,
                                       std::string_view password) {
    const MemorySource source(container);
    ContainerReader reader;
    PlainStreamRead read;
    read.opened = reader.open(source, password);
    return read.opened == Verdict::Sound ? readPlainStream(reader) : read;
}

inline PlainStreamRead readPlainStream(const std::string& path, std::string_view password) {
    const std::string container = readFile(path);
    return readPlainStream(bytesOf(container), password);
}
