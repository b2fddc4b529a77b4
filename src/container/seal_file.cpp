#include "container/seal_file.h"

#include <atomic>
#include <new>

#include "container/batch_buffer.h"
#include "container/container_writer.h"
#include "container/data_digest.h"
#include "container/parallel_workers.h"
#include "container/records.h"
#include "container/segment_layout.h"
#include "container/write_behind.h"
#include "platform/files.h"
#include "platform/secret_text.h"

namespace {

SealOutcome sealInBuffers(const InputFile& input, ContainerWriter& writer,
                          std::string_view passwordDigest, const DataProgress& progress) {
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
    ParallelWorkers workers(batchThreads(batch));
    DataDigest digest(dataSize);
    WriteBehind output(writer.file());

    const std::span<unsigned char> firstData = first.bytes().subspan(RECORDS_HEAD_SIZE);
    if (!input.readAt(0, firstData)) return SealOutcome::InputFailed;
    digest.update(firstData, workers);
    std::uint64_t done = firstData.size();
    progress(done);

    int turn = 0;
    for (std::uint64_t index = 1; index < layout.segments(); index += batch) {
        const std::size_t count = batchSegments(layout.segments() - index);
        BatchBuffer& out = sealed[turn];
        std::atomic<bool> read = true;
        // Each segment is sealed right after it is read, while its bytes are
        // still in the cache.
        workers.run(count, [&](std::size_t i) {
            const std::uint64_t segment = index + i;
            const std::span<unsigned char> bytes =
                plain.bytes().subspan(i * SEGMENT_SIZE, layout.plainSize(segment));
            if (!input.readAt(dataOffset(segment), bytes)) {
                read = false;
                return;
            }
            writer.seal(segment, layout.isLast(segment), bytes,
                        out.data() + i * SEALED_SEGMENT_SIZE);
        });
        if (!read) return SealOutcome::InputFailed;
        const std::size_t plainBytes = layout.plainSize(index, count);
        digest.update(plain.bytes().first(plainBytes), workers);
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
    RecordsHeadBytes head = recordsHead(passwordDigest, dataDigestText, dataSize);
    wipeSecret(dataDigestText);
    std::copy(head.begin(), head.end(), first.data());
    wipeSecret(head);
    writer.seal(0, layout.isLast(0), first.bytes(), sealedFirst.data());
    const bool written = output.write(layout.fileOffset(0), sealedFirst.bytes()) && output.finish();
    return written ? SealOutcome::Sealed : SealOutcome::OutputFailed;
}

}  // namespace

SealOutcome sealFile(const InputFile& input, ContainerWriter& writer,
                     std::string_view passwordDigest, const DataProgress& progress) {
    try {
        return sealInBuffers(input, writer, passwordDigest, progress);
    } catch (const std::bad_alloc&) {
        // Without memory for its buffers the input cannot be read.
        return SealOutcome::InputFailed;
    }
}
