// Containers that claim more than they hold are refused before the reader
// spends memory on the claim. "No large allocation" is measured as the largest
// single request of operator new, which is deterministic; the key derivation's
// own memory is bounded by the header check before it runs.
#include <gtest/gtest.h>

#include "allocation_watch.h"
#include "platform/cipher_file.h"
#include "temp_folder.h"

#ifndef _WIN32
#include "in_child_posix.h"
#endif

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t HEADER = 88;
constexpr std::size_t TAG = 16;
constexpr std::size_t SEALED = MiB + TAG;
// FILE_MAGIC and the two 32-character digests, before the block's length.
constexpr std::size_t RECORDS_BEFORE_LENGTH = 4 + 32 + 32;
// The reader's one buffer of its own: the plain bytes of one segment.
constexpr std::size_t WINDOW = MiB;
// Room for the reader's small objects besides it.
constexpr std::size_t SMALL = 64 << 10;
const std::string PASSWORD = "secret";

Bytes littleEndian(std::uint64_t value) {
    Bytes bytes(8);
    for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

class ContainerBounds : public testing::Test {
  protected:
    TempFolder folder;
    const std::string path = folder.file("c.enc");

    // A real container whose stream is FILE_MAGIC, two digests, `length` in
    // the place of the block's length and then `tail` bytes.
    void writeClaim(std::uint64_t length, std::size_t tail, KdfCost cost = KdfCost::cheapest()) {
        CipherFile::Opened opened = CipherFile::open(path, FileMode::Rewrite, PASSWORD, cost);
        ASSERT_TRUE(opened.file);
        opened.file->writeInt32(20071217);
        opened.file->writeText(std::string(64, 'd'));
        const Bytes claim = littleEndian(length);
        opened.file->writeText({reinterpret_cast<const char*>(claim.data()), claim.size()});
        opened.file->writeText(std::string(tail, 'x'));
        ASSERT_TRUE(opened.file->close());
    }
    Bytes contents() const { return readWholeFile(path).value_or(Bytes{}); }
    void replace(const Bytes& bytes) const { ASSERT_TRUE(writeWholeFile(path, bytes)); }

    // Opens the container and reads its records as the decryption does.
    // "refused at open", "refused at the first record", "refused at the
    // block" or "read"; and the largest allocation on the way.
    std::string readAll(std::size_t* largest = nullptr) const {
        resetLargestAllocation();
        std::string outcome = "read";
        CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
        if (!opened.file) {
            outcome = "refused at open";
        } else if (!opened.file->readInt32()) {
            outcome = "refused at the first record";
        } else if (!opened.file->readText(64) || !opened.file->readBlock()) {
            outcome = "refused at the block";
        }
        if (largest) *largest = largestAllocation();
        return outcome;
    }
};

TEST_F(ContainerBounds, AHeaderCutAtAnyByteIsNoContainerAndCostsNothing) {
    writeClaim(0, 0);
    const Bytes whole = contents();
    for (std::size_t size = 0; size < HEADER; ++size) {
        SCOPED_TRACE(size);
        replace(Bytes(whole.begin(), whole.begin() + size));
        resetLargestAllocation();
        EXPECT_EQ(CipherFile::open(path, FileMode::Read, PASSWORD).failure,
                  OpenFailure::NotContainer);
        EXPECT_LE(largestAllocation(), SMALL);
    }
    // The whole header and no segment: it opens, and no record reads.
    replace(Bytes(whole.begin(), whole.begin() + HEADER));
    std::size_t largest = 0;
    EXPECT_EQ(readAll(&largest), "refused at the first record");
    EXPECT_LE(largest, WINDOW + SMALL);
    EXPECT_GE(largest, WINDOW) << "the watch does not see the reader's own buffer";
}

// The block is the last record, so its length must be the rest of the stream.
TEST_F(ContainerBounds, ABlockLengthBeyondTheFileIsRefusedWithoutAllocatingIt) {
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
        EXPECT_EQ(readAll(&largest), "refused at the block");
        EXPECT_LE(largest, WINDOW + SMALL);
    }
    writeClaim(tail, tail);
    EXPECT_EQ(readAll(), "read");
}

// A header of ours followed by a million empty sealed segments, each only a
// tag. The reader takes the layout from the file's size (every segment but
// the last full), so this is sixteen segments of garbage to it.
TEST_F(ContainerBounds, AMillionEmptySegmentsAreRefusedAtTheFirst) {
    writeClaim(0, 0);
    Bytes bytes = contents();
    bytes.resize(HEADER);
    bytes.resize(HEADER + 1'000'000 * TAG, 0);
    replace(bytes);
    std::size_t largest = 0;
    EXPECT_EQ(readAll(&largest), "refused at the first record");
    EXPECT_LE(largest, WINDOW + SMALL);
}

// The writer makes what its reader accepts, and both stop at the same bounds.
TEST_F(ContainerBounds, TheHighestPassCountIsAccepted) {
    writeClaim(10, 10, {32, 8192});
    EXPECT_EQ(readAll(), "read");
}

#ifndef _WIN32

// Memory at the bound is 2 GiB of Argon2id, too much to spend in a test. The
// child caps its address space well below that, so a header at the bound
// gets past the bounds check and then fails to derive the key (Unreadable),
// where one beyond the bound is refused before (NotContainer).
TEST_F(ContainerBounds, TheLargestMemoryIsAcceptedByTheBoundsCheck) {
    writeClaim(0, 0);
    const Bytes good = contents();
    const struct {
        std::uint64_t memlimit;
        std::string outcome;
    } cases[] = {
        {std::uint64_t{1} << 31, "no memory for the key derivation"},
        {(std::uint64_t{1} << 31) + 1, "refused by the bounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memlimit);
        Bytes bytes = good;
        const Bytes memlimit = littleEndian(c.memlimit);
        std::copy(memlimit.begin(), memlimit.end(), bytes.begin() + 13);
        const Bytes passes = littleEndian(32);
        std::copy(passes.begin(), passes.begin() + 4, bytes.begin() + 9);
        replace(bytes);
        EXPECT_EQ(inChild([&]() -> std::string {
                      if (!limitAddressSpaceGrowth(std::uint64_t{512} << 20)) return "no limit";
                      switch (CipherFile::open(path, FileMode::Read, PASSWORD).failure) {
                          case OpenFailure::Unreadable:
                              return "no memory for the key derivation";
                          case OpenFailure::NotContainer:
                              return "refused by the bounds";
                          default:
                              return "opened";
                      }
                  }),
                  c.outcome);
    }
}

// A container made by its owner to claim, consistently with its size, a
// block far larger than memory: one real first segment whose length record
// claims the rest, and then 4 GiB of sparse nothing. The reader cannot hold
// it and must refuse it rather than end the program.
TEST_F(ContainerBounds, ABlockThatCannotBeHeldIsRefusedNotFatal) {
    const std::uint64_t segments = 4096;
    const std::uint64_t stream = segments * MiB;
    // A stream longer than a segment, so that the first is sealed as not the last.
    writeClaim(stream - RECORDS_BEFORE_LENGTH - 8, MiB);
    std::filesystem::resize_file(fsPath(path), HEADER + SEALED);
    std::filesystem::resize_file(fsPath(path), HEADER + segments * SEALED);
    EXPECT_EQ(inChild([&] {
                  return limitAddressSpaceGrowth(std::uint64_t{1} << 30) ? readAll() : "no limit";
              }),
              "refused at the block");
}

#endif

}  // namespace
