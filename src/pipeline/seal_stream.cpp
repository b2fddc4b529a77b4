#include "pipeline/seal_stream.h"

#include "platform/secret_text.h"

namespace {

// The stream one byte ahead of the bytes asked for: whether they end it is
// known as soon as they are in.
class StreamData : public SealSource {
  public:
    explicit StreamData(ByteStream& input) : input_(input) {}
    StreamData(const StreamData&) = delete;
    StreamData& operator=(const StreamData&) = delete;
    ~StreamData() { wipeSecret(std::span(&ahead_, 1)); }

    std::optional<std::uint64_t> size() const override { return std::nullopt; }
    std::optional<DataRead> read(std::uint64_t, std::span<unsigned char> bytes) override;
    // What was read is all there is of it.
    bool unchanged() const override { return true; }

  private:
    ByteStream& input_;
    unsigned char ahead_ = 0;
    bool holdsAhead_ = false;
};

std::optional<DataRead> StreamData::read(std::uint64_t, std::span<unsigned char> bytes) {
    std::size_t got = 0;
    if (holdsAhead_) {
        bytes[0] = ahead_;
        holdsAhead_ = false;
        got = 1;
    }
    const std::optional<std::size_t> read = input_.read(bytes.subspan(got));
    if (!read) return std::nullopt;
    got += *read;
    if (got < bytes.size()) return DataRead{got, true};
    const std::optional<std::size_t> next = input_.read(std::span(&ahead_, 1));
    if (!next) return std::nullopt;
    holdsAhead_ = *next == 1;
    return DataRead{got, !holdsAhead_};
}

}  // namespace

SealOutcome sealStream(ByteStream& input, ContainerWriter& writer,
                       const OperationSettings& settings, const DataProgress& progress) {
    StreamData data(input);
    return sealData(data, writer, settings, progress);
}
