#include <gtest/gtest.h>

#include <functional>

#include "container/container_reader.h"
#include "plain_stream.h"

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;
constexpr std::size_t HEADER = 88;
constexpr std::size_t TAG = 16;
constexpr std::size_t SEALED = MIB + TAG;
const std::string PASSWORD = "口令 pass";

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

enum class Outcome { Intact, FirstSegmentFails, LaterSegmentFails };

std::ostream& operator<<(std::ostream& out, Outcome outcome) {
    const char* names[] = {"Intact", "FirstSegmentFails", "LaterSegmentFails"};
    return out << names[static_cast<int>(outcome)];
}

class SegmentsTest : public testing::Test {
  protected:
    Bytes container;

    [[nodiscard]] bool seal(const Bytes& stream) {
        container = sealPlainStream(PASSWORD, stream);
        return !container.empty();
    }
    const Bytes& contents() const { return container; }
    void replace(const Bytes& bytes) { container = bytes; }
    Verdict opened(std::string_view password = PASSWORD) const {
        const MemorySource source(container);
        ContainerReader reader;
        return reader.open(source, password);
    }
    // How far the stream reads back; an intact stream must be `expected`.
    Outcome readBack(const Bytes& expected) const {
        const PlainStreamRead read = readPlainStream(container, PASSWORD);
        EXPECT_EQ(read.opened, Verdict::Sound);
        if (!read.complete) {
            return read.authenticSegments == 0 ? Outcome::FirstSegmentFails
                                               : Outcome::LaterSegmentFails;
        }
        EXPECT_TRUE(read.stream == expected)
            << "stream of " << read.stream.size() << " bytes differs";
        return Outcome::Intact;
    }
};

TEST_F(SegmentsTest, StreamsRoundTripWhateverTheirSize) {
    const struct {
        const char* name;
        std::size_t stream;
        std::size_t segments;
    } cases[] = {
        {"empty stream, one empty segment", 0, 1},
        {"one byte", 1, 1},
        {"exactly one segment", MIB, 1},
        {"one byte into a second segment", MIB + 1, 2},
        {"exactly two segments", 2 * MIB, 2},
        {"more than a batch of segments", 17 * MIB + 5, 18},
        {"exactly two batches", 32 * MIB, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = pattern(c.stream);
        ASSERT_TRUE(seal(stream));
        EXPECT_EQ(contents().size(), HEADER + c.stream + c.segments * TAG);
        EXPECT_EQ(readBack(stream), Outcome::Intact);
    }
}

TEST_F(SegmentsTest, AnotherPasswordFailsAtOpen) {
    ASSERT_TRUE(seal(pattern(10)));
    EXPECT_EQ(opened("口令 pas"), Verdict::WrongPassword);
    EXPECT_EQ(opened(""), Verdict::WrongPassword);
    EXPECT_EQ(opened(), Verdict::Sound);
}

Bytes withLittleEndian(Bytes bytes, std::size_t at, std::size_t size, std::uint64_t value) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

// Each of these is refused from the header alone, before the key derivation
// (a memlimit of a terabyte would otherwise fail as Unreadable, out of memory).
TEST_F(SegmentsTest, WhatIsNoContainerOfOursIsRefusedBeforeTheKeyDerivation) {
    ASSERT_TRUE(seal(pattern(10)));
    const Bytes good = contents();
    const std::string text(200, 't');
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"short file", Bytes(good.begin(), good.begin() + 10)},
        {"one byte short of a header", Bytes(good.begin(), good.begin() + HEADER - 1)},
        {"plain text", toBytes(text)},
        {"wrong magic", withLittleEndian(good, 7, 1, 0x00)},
        {"version 0", withLittleEndian(good, 8, 1, 0)},
        {"version 2", withLittleEndian(good, 8, 1, 2)},
        {"opslimit 0", withLittleEndian(good, 9, 4, 0)},
        {"opslimit 9", withLittleEndian(good, 9, 4, 9)},
        {"opslimit huge", withLittleEndian(good, 9, 4, 0xFFFFFFFF)},
        {"memlimit 8191", withLittleEndian(good, 13, 8, 8191)},
        {"memlimit 1 GiB + 1", withLittleEndian(good, 13, 8, (std::uint64_t{1} << 30) + 1)},
        {"memlimit 2 GiB", withLittleEndian(good, 13, 8, std::uint64_t{1} << 31)},
        {"memlimit 1 TiB", withLittleEndian(good, 13, 8, std::uint64_t{1} << 40)},
        {"memlimit huge", withLittleEndian(good, 13, 8, ~std::uint64_t{0})},
        {"segment size 64 KiB", withLittleEndian(good, 52, 4, 65536)},
        {"segment size 1 MiB + 1", withLittleEndian(good, 52, 4, MIB + 1)},
    };
    for (const auto& c : cases) {
        replace(c.bytes);
        EXPECT_EQ(opened(), Verdict::NotContainer) << c.name;
        // The header alone tells it, without a password.
        Header header{};
        EXPECT_EQ(readHeader(MemorySource(contents()), header), Verdict::NotContainer) << c.name;
    }
}

// What a file is can be told before a password is asked for: its header is
// read and checked, and handed over, with no key derived.
TEST_F(SegmentsTest, TheHeaderAloneSaysAContainerIsOne) {
    ASSERT_TRUE(seal(pattern(10)));
    Header header{};
    EXPECT_EQ(readHeader(MemorySource(contents()), header), Verdict::Sound);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), contents().begin()));

    // A source whose reads fail is not said to be no container.
    class FailingSource : public ByteSource {
      public:
        std::uint64_t size() const override { return 1000; }
        bool readAt(std::uint64_t, std::span<unsigned char>) const override { return false; }
    };
    EXPECT_EQ(readHeader(FailingSource(), header), Verdict::Unreadable);
}

TEST_F(SegmentsTest, AnyAlteredHeaderByteFailsTheOpen) {
    ASSERT_TRUE(seal(pattern(10)));
    const Bytes good = contents();
    for (std::size_t at = 0; at < HEADER; ++at) {
        Bytes bad = good;
        bad[at] ^= 0x01;
        replace(bad);
        const Verdict failure = opened();
        EXPECT_TRUE(failure == Verdict::WrongPassword || failure == Verdict::NotContainer)
            << "byte " << at << ": " << static_cast<int>(failure);
    }
}

using Mutation = std::function<void(Bytes&)>;

Mutation flipAt(std::size_t at) {
    return [at](Bytes& bytes) { bytes[at] ^= 0x80; };
}
Mutation flipLast() {
    return [](Bytes& bytes) { bytes.back() ^= 0x01; };
}
Mutation truncateTo(std::size_t size) {
    return [size](Bytes& bytes) { bytes.resize(size); };
}
Mutation dropTail(std::size_t count) {
    return [count](Bytes& bytes) { bytes.resize(bytes.size() - count); };
}
Mutation appendByte() {
    return [](Bytes& bytes) { bytes.push_back(0); };
}
Mutation appendCopyOf(std::size_t segment) {
    return [segment](Bytes& bytes) {
        const std::size_t at = HEADER + segment * SEALED;
        const Bytes copy(bytes.begin() + at, bytes.begin() + std::min(at + SEALED, bytes.size()));
        bytes.insert(bytes.end(), copy.begin(), copy.end());
    };
}
Mutation swapSegments(std::size_t a, std::size_t b) {
    return [a, b](Bytes& bytes) {
        std::swap_ranges(bytes.begin() + HEADER + a * SEALED,
                         bytes.begin() + HEADER + (a + 1) * SEALED,
                         bytes.begin() + HEADER + b * SEALED);
    };
}

// Two streams of four segments: in the ragged one the last segment holds
// 100 bytes, the even one is exactly 4 MIB.
TEST_F(SegmentsTest, TamperingFailsAuthenticationAndReturnsNothing) {
    const Bytes ragged = pattern(3 * MIB + 100);
    const Bytes even = pattern(4 * MIB);
    const std::size_t raggedSize = HEADER + 3 * SEALED + 100 + TAG;
    const struct {
        const char* name;
        const Bytes& stream;
        Mutation mutate;
        Outcome outcome;
    } cases[] = {
        {"untouched", ragged, [](Bytes&) {}, Outcome::Intact},
        {"untouched, even", even, [](Bytes&) {}, Outcome::Intact},
        {"byte in the first segment", ragged, flipAt(HEADER + 3), Outcome::FirstSegmentFails},
        {"byte in the second segment", ragged, flipAt(HEADER + SEALED + 3),
         Outcome::LaterSegmentFails},
        {"byte in the last segment", ragged, flipAt(HEADER + 3 * SEALED + 3),
         Outcome::LaterSegmentFails},
        {"tag of the first segment", ragged, flipAt(HEADER + SEALED - 1),
         Outcome::FirstSegmentFails},
        {"tag of the third segment", ragged, flipAt(HEADER + 3 * SEALED - 5),
         Outcome::LaterSegmentFails},
        {"tag of the last segment", ragged, flipLast(), Outcome::LaterSegmentFails},
        {"cut after the third segment", ragged, truncateTo(HEADER + 3 * SEALED),
         Outcome::LaterSegmentFails},
        {"cut after the first segment", ragged, truncateTo(HEADER + SEALED),
         Outcome::FirstSegmentFails},
        {"cut after the last segment of the even one", even, truncateTo(HEADER + 3 * SEALED),
         Outcome::LaterSegmentFails},
        {"cut inside the last segment", ragged, dropTail(50), Outcome::LaterSegmentFails},
        {"cut inside the last tag", ragged, dropTail(TAG - 1), Outcome::LaterSegmentFails},
        {"cut to less than a tag in the last segment", ragged, truncateTo(raggedSize - 100 - 10),
         Outcome::FirstSegmentFails},
        {"cut to a last segment of only a tag", ragged, truncateTo(HEADER + 3 * SEALED + TAG),
         Outcome::FirstSegmentFails},
        {"cut inside the first segment", ragged, truncateTo(HEADER + 1000),
         Outcome::FirstSegmentFails},
        {"cut to the header", ragged, truncateTo(HEADER), Outcome::FirstSegmentFails},
        {"one byte appended", ragged, appendByte(), Outcome::LaterSegmentFails},
        {"one byte appended to the even one, a segment shorter than a tag", even, appendByte(),
         Outcome::FirstSegmentFails},
        {"last segment appended again", even, appendCopyOf(3), Outcome::LaterSegmentFails},
        {"second segment appended again", even, appendCopyOf(1), Outcome::LaterSegmentFails},
        {"short last segment appended again", ragged, appendCopyOf(3), Outcome::LaterSegmentFails},
        {"first two segments swapped", ragged, swapSegments(0, 1), Outcome::FirstSegmentFails},
        {"second and third segments swapped", ragged, swapSegments(1, 2),
         Outcome::LaterSegmentFails},
        {"last two segments of the even one swapped", even, swapSegments(2, 3),
         Outcome::LaterSegmentFails},
    };
    const Bytes* written = nullptr;
    Bytes original;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (written != &c.stream) {
            ASSERT_TRUE(seal(c.stream));
            original = contents();
            written = &c.stream;
        }
        Bytes bytes = original;
        c.mutate(bytes);
        replace(bytes);
        EXPECT_EQ(readBack(c.stream), c.outcome);
    }
}

TEST_F(SegmentsTest, AWriterRefusesACostItsReaderWouldRefuse) {
    MemorySink sink;
    for (const KdfCost cost : {KdfCost{0, 8192}, KdfCost{1, 4096}, KdfCost{9, 8192},
                               KdfCost{1, (std::size_t{1} << 30) + 1}}) {
        ContainerWriter writer(sink);
        EXPECT_FALSE(writer.start(PASSWORD, cost)) << cost.opslimit << " " << cost.memlimit;
    }
}

}  // namespace
