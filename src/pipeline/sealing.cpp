#include "pipeline/sealing.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string>

#include "container/container_writer.h"
#include "container/plain_buffer.h"
#include "container/records.h"
#include "container/segment_data.h"
#include "container/segment_layout.h"
#include "pipeline/segment_pipeline.h"
#include "platform/secret_text.h"

namespace {

// Each segment read from the source, sealed and written at its place; the
// first, which holds the data's digest, is only read, and sealed and
// written last, once the digest is known.
class SegmentSealing : public SegmentWork {
  public:
    SegmentSealing(SealSource& source, ContainerWriter& writer,
                   const std::optional<SegmentLayout>& layout)
        : source_(source),
          writer_(writer),
          layout_(layout),
          first_(layout ? layout->plainSize(0) : SEGMENT_SIZE) {
        // The records head goes there last; until then the digest takes it
        // for the start of a segment that ends no chunk, and must not read
        // what the system left in it.
        std::fill_n(first_.data(), RECORDS_HEAD_SIZE, 0);
    }

    std::optional<SegmentExtent> read(std::uint64_t index, SegmentRoom room) override;
    std::optional<std::span<const unsigned char>> make(std::uint64_t index, SegmentExtent extent,
                                                       SegmentRoom room) override;
    bool write(std::uint64_t index, SegmentExtent extent, SegmentRoom room) override;

    // Once the pipeline has run.
    bool inputFailed() const { return inputFailed_; }
    [[nodiscard]] bool sealFirst(std::string_view dataDigest, std::uint64_t dataSize);

  private:
    // Where segment `index` is read to: the first is kept until the end.
    std::span<unsigned char> plainOf(std::uint64_t index, SegmentRoom room) {
        const std::size_t size = layout_ ? layout_->plainSize(index) : SEGMENT_SIZE;
        return index == 0 ? first_.bytes().first(size) : std::span(room.plain, size);
    }

    SealSource& source_;
    ContainerWriter& writer_;
    const std::optional<SegmentLayout>& layout_;  // when the data's length is known
    PlainBuffer first_;
    SegmentExtent firstExtent_{};
    std::atomic<bool> inputFailed_ = false;
    bool written_ = true;  // until a write fails
};

std::optional<SegmentExtent> SegmentSealing::read(std::uint64_t index, SegmentRoom room) {
    const SegmentData data = segmentData(index);
    const std::optional<DataRead> got =
        source_.read(data.offset, plainOf(index, room).subspan(data.recordsBefore));
    if (!got) {
        inputFailed_ = true;
        return std::nullopt;
    }
    const SegmentExtent extent{data.recordsBefore + got->size, got->ended};
    if (index == 0) firstExtent_ = extent;
    return extent;
}

std::optional<std::span<const unsigned char>> SegmentSealing::make(std::uint64_t index,
                                                                   SegmentExtent extent,
                                                                   SegmentRoom room) {
    const std::span<unsigned char> bytes = plainOf(index, room).first(extent.plainSize);
    if (index != 0) writer_.seal(index, extent.last, bytes, room.sealed);
    return bytes;
}

bool SegmentSealing::write(std::uint64_t index, SegmentExtent extent, SegmentRoom room) {
    if (index == 0) return true;
    if (!written_) return false;
    written_ = writer_.sink().writeAt(SegmentLayout::fileOffset(index),
                                      {room.sealed, extent.plainSize + SEGMENT_TAG_SIZE});
    return written_;
}

bool SegmentSealing::sealFirst(std::string_view dataDigest, std::uint64_t dataSize) {
    const std::size_t size = firstExtent_.plainSize;
    const auto sealed = std::make_unique_for_overwrite<unsigned char[]>(size + SEGMENT_TAG_SIZE);
    writer_.sealFirst(first_.bytes().first(size), dataDigest, dataSize, firstExtent_.last,
                      sealed.get());
    return writer_.sink().writeAt(SegmentLayout::fileOffset(0),
                                  {sealed.get(), size + SEGMENT_TAG_SIZE});
}

SealOutcome sealSegments(SealSource& source, ContainerWriter& writer,
                         const OperationSettings& settings, const DataProgress& progress) {
    const std::optional<std::uint64_t> size = source.size();
    const std::optional<SegmentLayout> layout =
        size ? std::optional(SegmentLayout::ofStream(RECORDS_HEAD_SIZE + *size)) : std::nullopt;
    SegmentSealing sealing(source, writer, layout);
    std::optional<SegmentPipeline> pipeline;
    if (layout) {
        pipeline.emplace(*layout, settings.threads, SinkOrder::AsMade, progress, settings.stop);
    } else {
        pipeline.emplace(settings.threads, SinkOrder::AsMade, progress, settings.stop);
    }
    const bool done = pipeline->run(sealing);
    if (!done && settings.stop.stop_requested()) return SealOutcome::Stopped;
    if (sealing.inputFailed()) return SealOutcome::InputFailed;
    if (!done) return SealOutcome::OutputFailed;
    // The digest matches whatever was read, a mix of two versions too: only
    // the source's own version, looked at once every byte is in, tells.
    if (!source.unchanged()) return SealOutcome::InputFailed;

    std::string dataDigestText = pipeline->finishDigest();
    const bool written =
        sealing.sealFirst(dataDigestText, pipeline->streamSize() - RECORDS_HEAD_SIZE);
    wipeSecret(dataDigestText);
    return written ? SealOutcome::Sealed : SealOutcome::OutputFailed;
}

}  // namespace

SealOutcome sealData(SealSource& source, ContainerWriter& writer, const OperationSettings& settings,
                     const DataProgress& progress) {
    try {
        return sealSegments(source, writer, settings, progress);
    } catch (const std::bad_alloc&) {
        // Without memory for its buffers the data cannot be read.
        return SealOutcome::InputFailed;
    }
}
