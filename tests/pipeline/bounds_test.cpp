// Containers that claim more than they hold are refused before the reader
// spends memory on the claim, and what a reader holds is bounded whatever a
// file claims. "No large allocation" is measured as the largest single
// request of operator new, which is deterministic; the key derivation's own
// memory is bounded by the header check before it runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "pipeline/allocation_watch.h"
#include "pipeline/container_file.h"
#include "pipeline/open_data.h"
#include "plain_stream.h"
#include "temp_folder.h"

#ifndef _WIN32
#include "in_child_posix.h"
#endif

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;
constexpr std::size_t HEADER = 88;
constexpr std::size_t TAG = 16;
constexpr std::size_t SEALED = MIB + TAG;
// FILE_MAGIC and the two 32-character digests, before the data's length.
constexpr std::size_t RECORDS_BEFORE_LENGTH = 4 + 32 + 32;
// The reader's largest buffer: a thread's sealed segment and its plain bytes.
constexpr std::size_t THREAD_BUFFER = SEALED + MIB;
// Room for the reader's small objects besides it.
constexpr std::size_t SMALL = 64 << 10;
const std::string PASSWORD = "secret";

class ContainerBounds : public testing::Test {
  protected:
    TempFolder folder;
    const std::string path = folder.file("c.enc");

    // A real container whose stream is FILE_MAGIC, the password's digest, a
    // data digest, `length` in the place of the data's length and then
    // `tail` bytes.
    void writeClaim(std::uint64_t length, std::size_t tail, KdfCost cost = KdfCost::cheapest()) {
        const Bytes stream = PlainStream()
                                 .int32(FILE_MAGIC)
                                 .text(dataDigest(bytesOf(PASSWORD)))
                                 .text(std::string(32, 'd'))
                                 .length(length)
                                 .text(std::string(tail, 'x'))
                                 .bytes();
        ASSERT_TRUE(writePlainStream(path, PASSWORD, stream, cost));
    }
    std::string contents() const { return readFile(path); }
    void replace(const std::string& bytes) const { writeFile(path, bytes); }

    // Opens the container and reads its records as decryption does:
    // "refused at open", "refused at the first segment", "refused at the
    // length", "refused at the data" or "read"; and the largest allocation
    // on the way.
    std::string readAll(std::size_t* largest = nullptr) const {
        resetLargestAllocation();
        const std::string outcome = [&] {
            ContainerFile container;
            if (container.open(path, PASSWORD) != Verdict::Sound) return "refused at open";
            RecordsHead head;
            if (container.reader().checkRecords(PASSWORD, head) != Verdict::Sound) {
                // Only a first segment that authenticates gives records.
                return head.magic ? "refused at the length" : "refused at the first segment";
            }
            const OperationSettings settings = OperationSettings::standard();
            if (openData(container.reader(), head, nullptr, settings, [](std::uint64_t) {
                }).verdict != Verdict::Sound) {
                return "refused at the data";
            }
            return "read";
        }();
        if (largest) *largest = largestAllocation();
        return outcome;
    }
};

TEST_F(ContainerBounds, AHeaderCutAtAnyByteIsNoContainerAndCostsNothing) {
    writeClaim(0, 0);
    const std::string whole = contents();
    for (std::size_t size = 0; size < HEADER; ++size) {
        SCOPED_TRACE(size);
        replace(whole.substr(0, size));
        std::size_t largest = 0;
        EXPECT_EQ(readAll(&largest), "refused at open");
        EXPECT_LE(largest, SMALL);
    }
    // The whole header and no segment: it opens, and no segment reads.
    replace(whole.substr(0, HEADER));
    std::size_t largest = 0;
    EXPECT_EQ(readAll(&largest), "refused at the first segment");
    EXPECT_LE(largest, SEALED + SMALL);
}

TEST_F(ContainerBounds, ADataLengthBeyondTheFileIsRefusedWithoutAllocatingIt) {
    const std::size_t tail = 10;
    const struct {
        const char* name;
        std::uint64_t length;
    } claims[] = {
        {"2^63 bytes", std::uint64_t{1} << 63},
        {"2^63 bytes and the real rest", (std::uint64_t{1} << 63) + tail},
        {"2^64 - 1 bytes", ~std::uint64_t{0}},
        {"a terabyte", std::uint64_t{1} << 40},
        {"one byte more than the rest", tail + 1},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.name);
        writeClaim(c.length, tail);
        std::size_t largest = 0;
        EXPECT_EQ(readAll(&largest), "refused at the length");
        EXPECT_LE(largest, SEALED + SMALL);
    }
    writeClaim(tail, tail);
    EXPECT_EQ(readAll(), "refused at the data") << "the digests are no real ones";
}

// A header of ours followed by a million empty sealed segments, each only a
// tag. The reader takes the layout from the file's size (every segment but
// the last full), so this is sixteen segments of garbage to it.
TEST_F(ContainerBounds, AMillionEmptySegmentsAreRefusedAtTheFirst) {
    writeClaim(0, 0);
    std::string bytes = contents().substr(0, HEADER);
    bytes.resize(HEADER + 1'000'000 * TAG, '\0');
    replace(bytes);
    std::size_t largest = 0;
    EXPECT_EQ(readAll(&largest), "refused at the first segment");
    EXPECT_LE(largest, SEALED + SMALL);
}

// A container made by its owner to claim, consistently with its size, data
// far larger than memory: one real first segment whose length record claims
// the rest, then 4 GiB of sparse nothing. It is read in the same few
// buffers as any other, and refused at its second segment.
TEST_F(ContainerBounds, DataOfAnySizeIsReadInBoundedBuffers) {
    const std::uint64_t segments = 4096;
    const std::uint64_t stream = segments * MIB;
    // A stream longer than a segment, so that the first is sealed as not the last.
    writeClaim(stream - RECORDS_BEFORE_LENGTH - 8, MIB);
    std::filesystem::resize_file(fsPath(path), HEADER + SEALED);
    std::filesystem::resize_file(fsPath(path), HEADER + segments * SEALED);
    std::size_t largest = 0;
    EXPECT_EQ(readAll(&largest), "refused at the data");
    EXPECT_LE(largest, THREAD_BUFFER + SMALL);
    EXPECT_GE(largest, THREAD_BUFFER) << "the watch does not see the reader's own buffers";
}

// The writer makes what its reader accepts, and both stop at the same bounds.
TEST_F(ContainerBounds, TheHighestPassCountIsAccepted) {
    writeClaim(0, 0, {8, 8192});
    EXPECT_EQ(readAll(), "refused at the data");
}

#ifndef _WIN32

// Memory at the bound is 1 GiB of Argon2id, too much to spend in a test. The
// child caps its address space well below that, so a header at the bound
// gets past the bounds check and then fails to derive the key (Unreadable),
// where one beyond the bound is refused before (NotContainer).
TEST_F(ContainerBounds, TheLargestMemoryIsAcceptedByTheBoundsCheck) {
    writeClaim(0, 0);
    const std::string good = contents();
    const struct {
        std::uint64_t memlimit;
        std::string outcome;
    } cases[] = {
        {std::uint64_t{1} << 30, "no memory for the key derivation"},
        {(std::uint64_t{1} << 30) + 1, "refused by the bounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memlimit);
        std::string bytes = good;
        for (std::size_t i = 0; i < 8; ++i)
            bytes[13 + i] = static_cast<char>(c.memlimit >> (8 * i));
        for (std::size_t i = 0; i < 4; ++i) bytes[9 + i] = static_cast<char>(8 >> (8 * i));
        replace(bytes);
        EXPECT_EQ(inChild([&]() -> std::string {
                      if (!limitAddressSpaceGrowth(std::uint64_t{256} << 20)) return "no limit";
                      ContainerFile container;
                      switch (container.open(path, PASSWORD)) {
                          case Verdict::Unreadable:
                              return "no memory for the key derivation";
                          case Verdict::NotContainer:
                              return "refused by the bounds";
                          default:
                              return "opened";
                      }
                  }),
                  c.outcome);
    }
}

#endif

}  // namespace
