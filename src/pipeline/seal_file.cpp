#include "pipeline/seal_file.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

#include "container/container_writer.h"
#include "container/plain_buffer.h"
#include "container/records.h"
#include "container/segment_digest.h"
#include "container/segment_layout.h"
#include "pipeline/batch_buffer.h"
#include "pipeline/parallel_workers.h"
#include "pipeline/write_behind.h"
#include "platform/files.h"
#include "platform/secret_text.h"

namespace {

SealOutcome sealInBuffers(const InputFile& input, ContainerWriter& writer,
                          const OperationSettings& settings, const DataProgress& progress) {
    const std::uint64_t dataSize = input.size();
    const SegmentLayout layout = SegmentLayout::ofStream(RECORDS_HEAD_SIZE + dataSize);
    // Segment k holds the stream's bytes from k·SEGMENT_SIZE, which are the
    // data's from there less the records before it.
    const auto dataOffset = [](std::uint64_t segment) {
        return segment * SEGMENT_SIZE - RECORDS_HEAD_SIZE;
    };

    // The first segment stands apart: the batches are those after it.
    const std::size_t batch = batchSegments(layout.segments() - 1);
    PlainBuffer first(layout.plainSize(0));
    PlainBuffer plain(batch * SEGMENT_SIZE);
    BatchBuffer sealed[2] = {BatchBuffer(batch * SEALED_SEGMENT_SIZE),
                             BatchBuffer(batch * SEALED_SEGMENT_SIZE)};
    BatchBuffer sealedFirst(layout.sealedSize(0));
    std::vector<std::optional<DataLeaf>> begun(batch);
    ParallelWorkers workers(batchThreads(batch, settings.threads));
    SegmentDigest digest(dataSize);
    WriteBehind output(writer.sink());

    const std::span<unsigned char> firstData = first.bytes().subspan(RECORDS_HEAD_SIZE);
    if (!input.readAt(0, firstData)) return SealOutcome::InputFailed;
    // The records head that begins the segment is not written yet, and
    // ends no chunk.
    digest.add({}, SegmentDigest::begin(first.bytes()));
    std::uint64_t done = firstData.size();
    progress(done);

    int turn = 0;
    for (std::uint64_t index = 1; index < layout.segments(); index += batch) {
        const std::size_t count = batchSegments(layout.segments() - index);
        BatchBuffer& out = sealed[turn];
        const auto segmentBytes = [&](std::size_t i) {
            return plain.bytes().subspan(i * SEGMENT_SIZE, layout.plainSize(index + i));
        };
        std::atomic<bool> read = true;
        // Each segment is sealed and hashed right after it is read, while
        // its bytes are still in the cache.
        workers.run(count, [&](std::size_t i) {
            const std::uint64_t segment = index + i;
            const std::span<unsigned char> bytes = segmentBytes(i);
            if (!input.readAt(dataOffset(segment), bytes)) {
                read = false;
                return;
            }
            writer.seal(segment, layout.isLast(segment), bytes,
                        out.data() + i * SEALED_SEGMENT_SIZE);
            begun[i] = SegmentDigest::begin(bytes);
        });
        if (!read) return SealOutcome::InputFailed;
        for (std::size_t i = 0; i < count; ++i) {
            const std::span<unsigned char> bytes = segmentBytes(i);
            digest.add(bytes.first(std::min(bytes.size(), RECORDS_HEAD_SIZE)), begun[i]);
        }
        const std::size_t plainBytes = layout.plainSize(index, count);
        if (!output.write(layout.fileOffset(index),
                          out.bytes().first(plainBytes + count * SEGMENT_TAG_SIZE))) {
            return SealOutcome::OutputFailed;
        }
        turn = 1 - turn;
        done += plainBytes;
        progress(done);
    }
    // The digest matches whatever was read, a mix of two versions too: only
    // the file's own version, looked at once every byte is in, tells.
    if (!input.unchanged()) return SealOutcome::InputFailed;

    std::string dataDigestText = digest.finish();
    writer.sealFirst(first.bytes(), dataDigestText, dataSize, layout.isLast(0), sealedFirst.data());
    wipeSecret(dataDigestText);
    const bool written = output.write(layout.fileOffset(0), sealedFirst.bytes()) && output.finish();
    return written ? SealOutcome::Sealed : SealOutcome::OutputFailed;
}

}  // namespace

SealOutcome sealFile(const InputFile& input, ContainerWriter& writer,
                     const OperationSettings& settings, const DataProgress& progress) {
    try {
        return sealInBuffers(input, writer, settings, progress);
    } catch (const std::bad_alloc&) {
        // Without memory for its buffers the input cannot be read.
        return SealOutcome::InputFailed;
    }
}
