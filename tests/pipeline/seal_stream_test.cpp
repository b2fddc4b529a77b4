// Data read once from a stream, as from a pipe, whose length is learnt at
// its end: sealed into the container that a file of the same bytes gives,
// whatever the length's place against the segments and the threads.
#include "pipeline/seal_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "container/container_writer.h"
#include "memory_bytes.h"
#include "plain_stream.h"

namespace {

const std::string PASSWORD = "口令 pass";
const OperationSettings SETTINGS{4, KdfCost::cheapest()};
// More segments than the threads hold at once, and than they may take
// ahead of the digest.
constexpr std::size_t MANY_SEGMENTS = 70;

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i % 251 + i / 7919);
    return bytes;
}

// Bytes given as a pipe gives them, its reads failing from `failAt` on.
class MemoryStream : public ByteStream {
  public:
    explicit MemoryStream(std::span<const unsigned char> bytes,
                          std::optional<std::size_t> failAt = std::nullopt)
        : bytes_(bytes), failAt_(failAt) {}

    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
        if (failAt_ && at_ + count >= *failAt_) return std::nullopt;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer.begin());
        at_ += count;
        return count;
    }

  private:
    std::span<const unsigned char> bytes_;
    std::optional<std::size_t> failAt_;
    std::size_t at_ = 0;
};

// Takes this many bytes at most, and then fails.
class ShortSink : public ByteSink {
  public:
    explicit ShortSink(std::size_t room) : room_(room) {}
    bool writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        return offset + bytes.size() <= room_;
    }

  private:
    std::size_t room_;
};

TEST(SealStream, GivesTheContainerOfItsBytesAtEveryLength) {
    // The data that fills the first segment, which the records begin.
    constexpr std::size_t FIRST = SEGMENT_SIZE - RECORDS_HEAD_SIZE;
    const std::size_t lengths[] = {
        0,
        1,
        FIRST - 1,
        FIRST,
        FIRST + 1,
        FIRST + SEGMENT_SIZE,
        FIRST + SEGMENT_SIZE + 1,
        FIRST + 4 * SEGMENT_SIZE,  // a segment for each thread
        FIRST + 4 * SEGMENT_SIZE + 1,
        FIRST + MANY_SEGMENTS * SEGMENT_SIZE + 500,
    };
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const Bytes data = pattern(length);
        MemoryStream input(data);
        MemorySink sink;
        ContainerWriter writer(sink);
        ASSERT_TRUE(writer.start(PASSWORD, SETTINGS.cost));
        ASSERT_EQ(sealStream(input, writer, SETTINGS, [](std::uint64_t) {}), SealOutcome::Sealed);

        EXPECT_EQ(sink.bytes.size(),
                  SegmentLayout::ofStream(RECORDS_HEAD_SIZE + length).fileSize());
        const PlainStreamRead read = readPlainStream(sink.bytes, PASSWORD);
        EXPECT_TRUE(read.complete) << read.authenticSegments << " segments authentic";
        EXPECT_TRUE(read.stream == encryptedFileStream(PASSWORD, data).bytes());
    }
}

TEST(SealStream, AReadOrAWriteThatFailsEndsInItsOutcome) {
    const Bytes data = pattern(MANY_SEGMENTS * SEGMENT_SIZE);
    const struct {
        const char* what;
        std::optional<std::size_t> failAt;  // of the input
        std::size_t room;                   // of the output
        SealOutcome outcome;
    } cases[] = {
        {"the first read", 0, SIZE_MAX, SealOutcome::InputFailed},
        {"the byte after the first segment", SEGMENT_SIZE - RECORDS_HEAD_SIZE, SIZE_MAX,
         SealOutcome::InputFailed},
        {"many segments on", (MANY_SEGMENTS - 3) * SEGMENT_SIZE, SIZE_MAX,
         SealOutcome::InputFailed},
        {"the header only", std::nullopt, HEADER_SIZE, SealOutcome::OutputFailed},
        {"a disk full many segments on", std::nullopt, (MANY_SEGMENTS - 3) * SEGMENT_SIZE,
         SealOutcome::OutputFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream input(data, c.failAt);
        ShortSink sink(c.room);
        ContainerWriter writer(sink);
        ASSERT_TRUE(writer.start(PASSWORD, SETTINGS.cost));
        EXPECT_EQ(sealStream(input, writer, SETTINGS, [](std::uint64_t) {}), c.outcome);
    }
}

}  // namespace
