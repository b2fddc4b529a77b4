#include "container/open_data.h"

#include <atomic>
#include <new>
#include <optional>

#include "container/batch_buffer.h"
#include "container/data_digest.h"
#include "container/parallel_workers.h"
#include "container/write_behind.h"
#include "platform/files.h"
#include "platform/secret_text.h"

SegmentRead readRecordsHead(const ContainerReader& reader, RecordsHead& head) {
    if (!reader.layout()) return SegmentRead::Unauthentic;
    try {
        BatchBuffer sealed(SEALED_SEGMENT_SIZE);
        PlainBuffer plain(reader.layout()->plainSize(0));
        const SegmentRead read = reader.readSegment(0, sealed.data(), plain.data());
        if (read == SegmentRead::Authentic) head = parseRecordsHead(plain.bytes());
        return read;
    } catch (const std::bad_alloc&) {
        // Without memory a sound file cannot be read: that says nothing of
        // whether it was altered.
        return SegmentRead::Unreadable;
    }
}

namespace {

OpenedData openInBuffers(const ContainerReader& reader, const RecordsHead& head,
                         ReplacingFile* sink, const DataProgress& progress) {
    const SegmentLayout& layout = *reader.layout();
    const std::uint64_t dataSize = *head.dataLength;

    const std::size_t batch = batchSegments(layout.segments());
    BatchBuffer sealed(batch * SEALED_SEGMENT_SIZE);
    PlainBuffer plain[2] = {PlainBuffer(batch * SEGMENT_SIZE), PlainBuffer(batch * SEGMENT_SIZE)};
    ParallelWorkers workers(batchThreads(batch));
    DataDigest digest(dataSize);
    std::optional<WriteBehind> output;
    if (sink) output.emplace(*sink);
    bool writing = sink != nullptr;

    std::uint64_t done = 0;
    int turn = 0;
    for (std::uint64_t index = 0; index < layout.segments(); index += batch) {
        const std::size_t count = batchSegments(layout.segments() - index);
        BatchBuffer& out = plain[turn];
        std::atomic<bool> unreadable = false;
        std::atomic<bool> unauthentic = false;
        workers.run(count, [&](std::size_t i) {
            switch (reader.readSegment(index + i, sealed.data() + i * SEALED_SEGMENT_SIZE,
                                       out.data() + i * SEGMENT_SIZE)) {
                case SegmentRead::Authentic:
                    break;
                case SegmentRead::Unauthentic:
                    unauthentic = true;
                    break;
                case SegmentRead::Unreadable:
                    unreadable = true;
                    break;
            }
        });
        // A file that cannot be read says nothing of whether it was altered.
        if (unreadable) return {DataCheck::Unreadable, false};
        if (unauthentic) return {DataCheck::Tampered, false};

        std::span<const unsigned char> data = out.bytes().first(layout.plainSize(index, count));
        if (index == 0) {
            // Read again, the head must be the one that was checked: the
            // file may have been replaced since.
            const RecordsHead again = parseRecordsHead(data);
            if (again.dataDigest != head.dataDigest || again.dataLength != head.dataLength) {
                return {DataCheck::Tampered, false};
            }
            data = data.subspan(RECORDS_HEAD_SIZE);
        }
        digest.update(data, workers);
        if (writing) writing = output->write(done, data);
        turn = 1 - turn;
        done += data.size();
        progress(done);
    }
    std::string dataDigestText = digest.finish();
    const bool sound = dataDigestText == *head.dataDigest;
    wipeSecret(dataDigestText);
    const bool written = writing && output->finish();
    return {sound ? DataCheck::Sound : DataCheck::Tampered, written};
}

}  // namespace

OpenedData openData(const ContainerReader& reader, const RecordsHead& head, ReplacingFile* sink,
                    const DataProgress& progress) {
    try {
        return openInBuffers(reader, head, sink, progress);
    } catch (const std::bad_alloc&) {
        return {DataCheck::Unreadable, false};
    }
}
