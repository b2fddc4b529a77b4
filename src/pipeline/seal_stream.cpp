#include "pipeline/seal_stream.h"

#include <array>
#include <new>
#include <optional>
#include <vector>

#include "container/container_writer.h"
#include "container/plain_buffer.h"
#include "container/records.h"
#include "container/segment_digest.h"
#include "container/segment_layout.h"
#include "pipeline/batch.h"
#include "pipeline/batch_buffer.h"
#include "pipeline/parallel_workers.h"
#include "pipeline/write_behind.h"
#include "platform/secret_text.h"

namespace {

// The stream a segment at a time, one byte ahead of the segment it fills:
// whether that segment is the last is known as soon as it is full.
class LookAhead {
  public:
    explicit LookAhead(ByteStream& input) : input_(input) {}
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;
    ~LookAhead() { wipeSecret(std::span(&ahead_, 1)); }

    // Fills the segment as far as the stream goes, with at least one byte
    // unless the stream is empty; nothing when reading fails.
    std::optional<std::size_t> fill(std::span<unsigned char> segment) {
        std::size_t got = 0;
        if (holdsAhead_) {
            segment[0] = ahead_;
            holdsAhead_ = false;
            got = 1;
        }
        const std::optional<std::size_t> read = input_.read(segment.subspan(got));
        if (!read) return std::nullopt;
        got += *read;
        if (got < segment.size()) {
            ended_ = true;
            return got;
        }
        const std::optional<std::size_t> next = input_.read(std::span(&ahead_, 1));
        if (!next) return std::nullopt;
        holdsAhead_ = *next == 1;
        ended_ = !holdsAhead_;
        return got;
    }
    bool ended() const { return ended_; }

  private:
    ByteStream& input_;
    unsigned char ahead_ = 0;
    bool holdsAhead_ = false;
    bool ended_ = false;
};

struct SealedBatches {
    SealOutcome outcome;
    std::uint64_t dataBytes;
};

// The segments after the first, a batch at a time: each batch read, then its
// segments sealed and hashed side by side while the batch before is written.
SealedBatches sealBatches(LookAhead& stream, ContainerWriter& writer, SegmentDigest& digest,
                          const OperationSettings& settings) {
    PlainBuffer plain(BATCH_SEGMENTS * SEGMENT_SIZE);
    BatchBuffer sealed[2] = {BatchBuffer(BATCH_SEGMENTS * SEALED_SEGMENT_SIZE),
                             BatchBuffer(BATCH_SEGMENTS * SEALED_SEGMENT_SIZE)};
    std::vector<std::optional<DataLeaf>> begun(BATCH_SEGMENTS);
    std::array<std::size_t, BATCH_SEGMENTS> sizes{};
    ParallelWorkers workers(batchThreads(BATCH_SEGMENTS, settings.threads));
    WriteBehind output(writer.sink());

    std::uint64_t index = 1;
    std::uint64_t dataBytes = 0;
    int turn = 0;
    while (!stream.ended()) {
        std::size_t count = 0;
        while (count < BATCH_SEGMENTS && !stream.ended()) {
            const std::optional<std::size_t> got =
                stream.fill(plain.bytes().subspan(count * SEGMENT_SIZE, SEGMENT_SIZE));
            if (!got) return {SealOutcome::InputFailed, 0};
            sizes[count++] = *got;
        }
        const bool lastBatch = stream.ended();
        const auto segmentBytes = [&](std::size_t i) {
            return plain.bytes().subspan(i * SEGMENT_SIZE, sizes[i]);
        };
        BatchBuffer& out = sealed[turn];
        workers.run(count, [&](std::size_t i) {
            const std::span<unsigned char> bytes = segmentBytes(i);
            writer.seal(index + i, lastBatch && i + 1 == count, bytes,
                        out.data() + i * SEALED_SEGMENT_SIZE);
            begun[i] = SegmentDigest::begin(bytes);
        });
        std::size_t plainBytes = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::span<unsigned char> bytes = segmentBytes(i);
            digest.add(bytes, begun[i]);
            plainBytes += bytes.size();
        }
        if (!output.write(SegmentLayout::fileOffset(index),
                          out.bytes().first(plainBytes + count * SEGMENT_TAG_SIZE))) {
            return {SealOutcome::OutputFailed, 0};
        }
        turn = 1 - turn;
        index += count;
        dataBytes += plainBytes;
    }
    if (!output.finish()) return {SealOutcome::OutputFailed, 0};
    return {SealOutcome::Sealed, dataBytes};
}

SealOutcome sealInBuffers(ByteStream& input, ContainerWriter& writer,
                          const OperationSettings& settings) {
    LookAhead stream(input);
    PlainBuffer first(SEGMENT_SIZE);
    const std::optional<std::size_t> firstData =
        stream.fill(first.bytes().subspan(RECORDS_HEAD_SIZE));
    if (!firstData) return SealOutcome::InputFailed;
    const std::span<unsigned char> firstSegment =
        first.bytes().first(RECORDS_HEAD_SIZE + *firstData);
    const bool firstIsLast = stream.ended();

    SegmentDigest digest;
    // The records head that begins the segment is not written yet, and ends
    // no chunk.
    digest.add({}, SegmentDigest::begin(firstSegment));
    std::uint64_t dataSize = *firstData;
    // A stream that fits in the first segment takes no batch buffers.
    if (!firstIsLast) {
        const SealedBatches rest = sealBatches(stream, writer, digest, settings);
        if (rest.outcome != SealOutcome::Sealed) return rest.outcome;
        dataSize += rest.dataBytes;
    }

    digest.learnDataSize(dataSize);
    std::string dataDigestText = digest.finish();
    BatchBuffer sealedFirst(firstSegment.size() + SEGMENT_TAG_SIZE);
    writer.sealFirst(firstSegment, dataDigestText, dataSize, firstIsLast, sealedFirst.data());
    wipeSecret(dataDigestText);
    return writer.sink().writeAt(SegmentLayout::fileOffset(0), sealedFirst.bytes())
               ? SealOutcome::Sealed
               : SealOutcome::OutputFailed;
}

}  // namespace

SealOutcome sealStream(ByteStream& input, ContainerWriter& writer,
                       const OperationSettings& settings) {
    try {
        return sealInBuffers(input, writer, settings);
    } catch (const std::bad_alloc&) {
        // Without memory for its buffers the input cannot be read.
        return SealOutcome::InputFailed;
    }
}
