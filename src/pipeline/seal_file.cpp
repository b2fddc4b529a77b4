#include "pipeline/seal_file.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "container/container_writer.h"
#include "container/plain_buffer.h"
#include "container/records.h"
#include "container/segment_data.h"
#include "container/segment_layout.h"
#include "pipeline/segment_pipeline.h"
#include "platform/files.h"
#include "platform/secret_text.h"

namespace {

// Each segment read from the input, sealed and written at its place; the
// first, which holds the data's digest, is only read, and sealed and
// written last, once the digest is known.
class SegmentSealing : public SegmentWork {
  public:
    SegmentSealing(const InputFile& input, ContainerWriter& writer, const SegmentLayout& layout)
        : input_(input),
          writer_(writer),
          layout_(layout),
          output_(writer.sink()),
          first_(layout.plainSize(0)),
          sealedFirst_(std::make_unique_for_overwrite<unsigned char[]>(layout.sealedSize(0))) {
        // The records head goes there last; until then the digest takes it
        // for the start of a segment that ends no chunk, and must not read
        // what the system left in it.
        std::fill_n(first_.data(), RECORDS_HEAD_SIZE, 0);
    }

    std::optional<std::span<const unsigned char>> make(std::uint64_t index,
                                                       SegmentRoom room) override;
    bool write(std::uint64_t index, SegmentRoom room) override;

    // Once the pipeline has run.
    bool inputFailed() const { return inputFailed_; }
    [[nodiscard]] bool sealFirst(std::string_view dataDigest);

  private:
    const InputFile& input_;
    ContainerWriter& writer_;
    const SegmentLayout& layout_;
    ByteSink& output_;
    PlainBuffer first_;
    std::unique_ptr<unsigned char[]> sealedFirst_;
    std::atomic<bool> inputFailed_ = false;
    bool written_ = true;  // until a write fails
};

std::optional<std::span<const unsigned char>> SegmentSealing::make(std::uint64_t index,
                                                                   SegmentRoom room) {
    const std::span<unsigned char> bytes =
        index == 0 ? first_.bytes() : std::span(room.plain, layout_.plainSize(index));
    const SegmentData data = segmentData(index);
    if (!input_.readAt(data.offset, bytes.subspan(data.recordsBefore))) {
        inputFailed_ = true;
        return std::nullopt;
    }
    if (index != 0) writer_.seal(index, layout_.isLast(index), bytes, room.sealed);
    return bytes;
}

bool SegmentSealing::write(std::uint64_t index, SegmentRoom room) {
    if (index == 0) return true;
    if (!written_) return false;
    written_ = output_.writeAt(layout_.fileOffset(index), {room.sealed, layout_.sealedSize(index)});
    return written_;
}

bool SegmentSealing::sealFirst(std::string_view dataDigest) {
    writer_.sealFirst(first_.bytes(), dataDigest, input_.size(), layout_.isLast(0),
                      sealedFirst_.get());
    return output_.writeAt(layout_.fileOffset(0), {sealedFirst_.get(), layout_.sealedSize(0)});
}

SealOutcome sealSegments(const InputFile& input, ContainerWriter& writer,
                         const OperationSettings& settings, const DataProgress& progress) {
    const SegmentLayout layout = SegmentLayout::ofStream(RECORDS_HEAD_SIZE + input.size());
    SegmentSealing sealing(input, writer, layout);
    SegmentPipeline pipeline(layout, input.size(), settings.threads, SinkOrder::AsMade, progress);
    const bool done = pipeline.run(sealing);
    if (sealing.inputFailed()) return SealOutcome::InputFailed;
    if (!done) return SealOutcome::OutputFailed;
    // The digest matches whatever was read, a mix of two versions too: only
    // the file's own version, looked at once every byte is in, tells.
    if (!input.unchanged()) return SealOutcome::InputFailed;

    std::string dataDigestText = pipeline.finishDigest();
    const bool written = sealing.sealFirst(dataDigestText);
    wipeSecret(dataDigestText);
    return written ? SealOutcome::Sealed : SealOutcome::OutputFailed;
}

}  // namespace

SealOutcome sealFile(const InputFile& input, ContainerWriter& writer,
                     const OperationSettings& settings, const DataProgress& progress) {
    try {
        return sealSegments(input, writer, settings, progress);
    } catch (const std::bad_alloc&) {
        // Without memory for its buffers the input cannot be read.
        return SealOutcome::InputFailed;
    }
}
