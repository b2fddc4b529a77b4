#include "pipeline/open_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <optional>

#include "container/segment_data.h"
#include "container/segment_layout.h"
#include "pipeline/segment_pipeline.h"
#include "platform/secret_text.h"

namespace {

// Each segment read and opened, and its data written when there is a sink.
class SegmentOpening : public SegmentWork {
  public:
    SegmentOpening(const ContainerReader& reader, ByteSink* sink, SinkOrder order)
        : reader_(reader),
          layout_(*reader.layout()),
          sink_(sink),
          stopsAtFailedWrite_(order == SinkOrder::InOrder),
          written_(sink != nullptr) {}
    SegmentOpening(const SegmentOpening&) = delete;
    SegmentOpening& operator=(const SegmentOpening&) = delete;
    ~SegmentOpening() { wipeSecret(first_); }

    std::optional<SegmentExtent> read(std::uint64_t index, SegmentRoom room) override;
    std::optional<std::span<const unsigned char>> make(std::uint64_t index, SegmentExtent extent,
                                                       SegmentRoom room) override;
    bool write(std::uint64_t index, SegmentExtent extent, SegmentRoom room) override;

    // Once the pipeline has run.
    bool unreadable() const { return unreadable_; }
    bool unauthentic() const { return unauthentic_; }
    // The records head as this reading found it.
    const std::array<unsigned char, RECORDS_HEAD_SIZE>& first() const { return first_; }
    bool written() const { return written_; }

  private:
    const ContainerReader& reader_;
    const SegmentLayout& layout_;
    ByteSink* sink_;
    bool stopsAtFailedWrite_;
    bool written_;  // until a write fails
    std::atomic<bool> unreadable_ = false;
    std::atomic<bool> unauthentic_ = false;
    std::array<unsigned char, RECORDS_HEAD_SIZE> first_{};
};

std::optional<SegmentExtent> SegmentOpening::read(std::uint64_t index, SegmentRoom room) {
    if (!reader_.readSealed(index, room.sealed)) {
        unreadable_ = true;
        return std::nullopt;
    }
    return SegmentExtent{layout_.plainSize(index), layout_.isLast(index)};
}

std::optional<std::span<const unsigned char>> SegmentOpening::make(std::uint64_t index,
                                                                   SegmentExtent extent,
                                                                   SegmentRoom room) {
    if (!reader_.openSealed(index, room.sealed, room.plain)) {
        unauthentic_ = true;
        return std::nullopt;
    }
    const std::span<const unsigned char> bytes(room.plain, extent.plainSize);
    if (index == 0)
        std::copy_n(bytes.begin(), std::min(bytes.size(), first_.size()), first_.begin());
    return bytes;
}

// A file's failed write is left behind, and the check goes on, so that what
// is wrong with the container is said before what is wrong with the
// output. A sink in order is a stream, given data that was checked before:
// nothing after its first failed write could reach it, so the reading stops
// there rather than read the rest of the file for nothing.
bool SegmentOpening::write(std::uint64_t index, SegmentExtent extent, SegmentRoom room) {
    if (!sink_) return true;
    const SegmentData data = segmentData(index);
    const std::span<const unsigned char> bytes(room.plain + data.recordsBefore,
                                               extent.plainSize - data.recordsBefore);
    if (written_) written_ = sink_->writeAt(data.offset, bytes);
    return written_ || !stopsAtFailedWrite_;
}

OpenedData openSegments(const ContainerReader& reader, const RecordsHead& head, ByteSink* sink,
                        const OperationSettings& settings, const DataProgress& progress,
                        SinkOrder order) {
    SegmentOpening opening(reader, sink, order);
    SegmentPipeline pipeline(*reader.layout(), settings.threads, order, progress, settings.stop);
    if (!pipeline.run(opening)) {
        if (settings.stop.stop_requested()) return {Verdict::Unreadable, false, true};
        // A file that cannot be read says nothing of whether it was altered.
        if (opening.unreadable()) return {Verdict::Unreadable, false};
        if (opening.unauthentic()) return {Verdict::Tampered, false};
        // Stopped at a stream's failed write: sound as far as it was read.
        return {Verdict::Sound, false};
    }
    // Read again, the head must be the one that was checked: the file may
    // have been replaced since.
    const RecordsHead again = parseRecordsHead(opening.first());
    if (again.dataDigest != head.dataDigest || again.dataLength != head.dataLength) {
        return {Verdict::Tampered, false};
    }
    std::string dataDigestText = pipeline.finishDigest();
    const bool sound = dataDigestText == *head.dataDigest;
    wipeSecret(dataDigestText);
    return {sound ? Verdict::Sound : Verdict::Tampered, opening.written()};
}

}  // namespace

OpenedData openData(const ContainerReader& reader, const RecordsHead& head, ByteSink* sink,
                    const OperationSettings& settings, const DataProgress& progress,
                    SinkOrder order) {
    try {
        return openSegments(reader, head, sink, settings, progress, order);
    } catch (const std::bad_alloc&) {
        return {Verdict::Unreadable, false};
    }
}
