// The data written in its order, as a pipe takes it, however many threads
// open the segments, and none of it from a segment that fails or after.
#include <gtest/gtest.h>

#include "memory_bytes.h"
#include "pipeline/open_data.h"
#include "plain_stream.h"

namespace {

const std::string PASSWORD = "口令 pass";

// Takes bytes only where the last ones ended, as a pipe does.
class PipeSink : public ByteSink {
  public:
    Bytes bytes;
    bool writeAt(std::uint64_t offset, std::span<const unsigned char> written) override {
        if (offset != bytes.size()) return false;
        bytes.insert(bytes.end(), written.begin(), written.end());
        return true;
    }
};

class OpenInOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<unsigned char>(i % 251 + i / 4099);
        }
        container = sealPlainStream(PASSWORD, encryptedFileStream(PASSWORD, data).bytes());
    }

    OpenedData open(const Bytes& bytes, std::size_t threads, PipeSink& sink) {
        const MemorySource source(bytes);
        ContainerReader reader;
        RecordsHead head;
        if (reader.open(source, PASSWORD) != Verdict::Sound ||
            reader.checkRecords(PASSWORD, head) != Verdict::Sound) {
            return {Verdict::Unreadable, false};
        }
        return openData(
            reader, head, &sink, {threads, KdfCost::cheapest()}, [](std::uint64_t) {},
            SinkOrder::InOrder);
    }

    // Many more segments than threads, so that they finish out of order.
    Bytes data = Bytes(40 * SEGMENT_SIZE + 1234);
    Bytes container;
};

TEST_F(OpenInOrder, APipeTakesEveryByteInOrderOnAnyNumberOfThreads) {
    for (const std::size_t threads : {1, 3, 16}) {
        SCOPED_TRACE(threads);
        PipeSink sink;
        const OpenedData opened = open(container, threads, sink);
        EXPECT_EQ(opened.verdict, Verdict::Sound);
        EXPECT_TRUE(opened.written);
        EXPECT_TRUE(sink.bytes == data) << sink.bytes.size() << " bytes taken";
    }
}

TEST_F(OpenInOrder, ASegmentThatFailsStopsThePipeBeforeIt) {
    constexpr std::uint64_t FAILING = 25;
    Bytes altered = container;
    altered[SegmentLayout::ofStream(1).fileOffset(FAILING) + 100] ^= 1;
    for (const std::size_t threads : {1, 16}) {
        SCOPED_TRACE(threads);
        PipeSink sink;
        EXPECT_EQ(open(altered, threads, sink).verdict, Verdict::Tampered);
        // The data's bytes in the segments before the failing one, at most.
        ASSERT_LE(sink.bytes.size(), FAILING * SEGMENT_SIZE - RECORDS_HEAD_SIZE);
        EXPECT_TRUE(std::equal(sink.bytes.begin(), sink.bytes.end(), data.begin()));
    }
}

}  // namespace
