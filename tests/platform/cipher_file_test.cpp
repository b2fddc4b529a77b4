#include "platform/cipher_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "temp_folder.h"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t HEADER = 88;
constexpr std::size_t TAG = 16;
constexpr std::size_t SEALED = MiB + TAG;
// FILE_MAGIC, two 32-character digests and the block's length.
constexpr std::size_t RECORDS_BEFORE_BLOCK = 4 + 32 + 32 + 8;
const std::string PASSWORD = "口令 pass";

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

struct Records {
    std::int32_t magic = 20071217;
    std::string first = std::string(32, 'a');
    std::string second = std::string(32, 'b');
    Bytes block;
};

[[nodiscard]] bool writeRecords(const std::string& path, const Records& records) {
    CipherFile::Opened opened =
        CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
    if (!opened.file) return false;
    opened.file->writeInt32(records.magic);
    opened.file->writeText(records.first);
    opened.file->writeText(records.second);
    opened.file->writeBlock(records.block);
    return opened.file->close();
}

enum class Outcome { Intact, FirstRecordFails, LaterRecordFails };

std::ostream& operator<<(std::ostream& out, Outcome outcome) {
    const char* names[] = {"Intact", "FirstRecordFails", "LaterRecordFails"};
    return out << names[static_cast<int>(outcome)];
}

Outcome readRecords(const std::string& path, const Records& expected) {
    CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
    EXPECT_TRUE(opened.file) << static_cast<int>(opened.failure);
    if (!opened.file) return Outcome::FirstRecordFails;
    CipherFile& file = *opened.file;
    const std::optional<std::int32_t> magic = file.readInt32();
    if (!magic) {
        EXPECT_FALSE(file.readBlock()) << "a failed stream reads on";
        return Outcome::FirstRecordFails;
    }
    EXPECT_EQ(*magic, expected.magic);
    const std::optional<std::string> first = file.readText(32);
    const std::optional<std::string> second = file.readText(32);
    const std::optional<Bytes> block = file.readBlock();
    EXPECT_TRUE(file.close());
    if (!first || !second || !block) return Outcome::LaterRecordFails;
    EXPECT_EQ(*first, expected.first);
    EXPECT_EQ(*second, expected.second);
    EXPECT_TRUE(*block == expected.block) << "block of " << block->size() << " bytes differs";
    return Outcome::Intact;
}

class CipherFileTest : public testing::Test {
  protected:
    TempFolder folder;
    const std::string path = folder.file("c.enc");

    Bytes contents() const { return readWholeFile(path).value_or(Bytes{}); }
    void replace(const Bytes& bytes) const { ASSERT_TRUE(writeWholeFile(path, bytes)); }
    OpenFailure openFailure(std::string_view password = PASSWORD) const {
        return CipherFile::open(path, FileMode::Read, password).failure;
    }
};

TEST_F(CipherFileTest, RecordsRoundTripWhateverTheBlockSize) {
    const struct {
        const char* name;
        std::size_t block;
        std::size_t segments;
    } cases[] = {
        {"empty block", 0, 1},
        {"one byte", 1, 1},
        {"stream of exactly one segment", MiB - RECORDS_BEFORE_BLOCK, 1},
        {"one byte into a second segment", MiB - RECORDS_BEFORE_BLOCK + 1, 2},
        {"stream of exactly two segments", 2 * MiB - RECORDS_BEFORE_BLOCK, 2},
        {"several segments", 3 * MiB + 5, 4},
        {"stream of exactly 33 segments, one more than a batch", 33 * MiB - RECORDS_BEFORE_BLOCK,
         33},
        {"more than one batch of segments", 40 * MiB + 3, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records records;
        records.block = pattern(c.block);
        ASSERT_TRUE(writeRecords(path, records));
        const std::size_t stream = RECORDS_BEFORE_BLOCK + c.block;
        EXPECT_EQ(contents().size(), HEADER + stream + c.segments * TAG);
        EXPECT_EQ(readRecords(path, records), Outcome::Intact);
    }
}

TEST_F(CipherFileTest, RecordsReadAcrossSegmentBoundaries) {
    const std::string longText(MiB - 2, 'x');
    {
        CipherFile::Opened opened =
            CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
        ASSERT_TRUE(opened.file);
        opened.file->writeText(longText);
        opened.file->writeInt32(-123456789);  // straddles the first boundary
        opened.file->writeText(std::string(MiB, 'y'));
        opened.file->writeBlock(pattern(10));
        ASSERT_TRUE(opened.file->close());
    }
    CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
    ASSERT_TRUE(opened.file);
    EXPECT_EQ(opened.file->readText(longText.size()), longText);
    EXPECT_EQ(opened.file->readInt32(), -123456789);
    EXPECT_EQ(opened.file->readText(MiB), std::string(MiB, 'y'));
    EXPECT_EQ(opened.file->readBlock(), pattern(10));
    EXPECT_FALSE(opened.file->readInt32()) << "read past the end of the stream";
}

TEST_F(CipherFileTest, AnEmptyStreamIsOneEmptySegment) {
    {
        CipherFile::Opened opened =
            CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
        ASSERT_TRUE(opened.file);
        ASSERT_TRUE(opened.file->close());
    }
    EXPECT_EQ(contents().size(), HEADER + TAG);
    CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
    ASSERT_TRUE(opened.file);
    EXPECT_FALSE(opened.file->readInt32());
    EXPECT_EQ(opened.file->readText(0), "");
}

TEST_F(CipherFileTest, AnotherPasswordFailsAtOpen) {
    ASSERT_TRUE(writeRecords(path, Records{}));
    EXPECT_EQ(openFailure("口令 pas"), OpenFailure::WrongPassword);
    EXPECT_EQ(openFailure(""), OpenFailure::WrongPassword);
    EXPECT_EQ(openFailure(), OpenFailure::None);
}

TEST_F(CipherFileTest, MissingOrUnopenableFilesAreUnreadable) {
    EXPECT_EQ(openFailure(), OpenFailure::Unreadable);
    std::filesystem::create_directory(fsPath(path));
    EXPECT_EQ(openFailure(), OpenFailure::Unreadable);
}

Bytes withLittleEndian(Bytes bytes, std::size_t at, std::size_t size, std::uint64_t value) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

// Each of these is refused from the header alone, before the key derivation
// (a memlimit of a terabyte would otherwise fail as Unreadable, out of memory).
TEST_F(CipherFileTest, WhatIsNoContainerOfOursIsRefusedBeforeTheKeyDerivation) {
    ASSERT_TRUE(writeRecords(path, Records{}));
    const Bytes good = contents();
    const std::string text(200, 't');
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"short file", Bytes(good.begin(), good.begin() + 10)},
        {"one byte short of a header", Bytes(good.begin(), good.begin() + HEADER - 1)},
        {"plain text", Bytes(text.begin(), text.end())},
        {"wrong magic", withLittleEndian(good, 7, 1, 0x00)},
        {"version 0", withLittleEndian(good, 8, 1, 0)},
        {"version 2", withLittleEndian(good, 8, 1, 2)},
        {"opslimit 0", withLittleEndian(good, 9, 4, 0)},
        {"opslimit 33", withLittleEndian(good, 9, 4, 33)},
        {"opslimit huge", withLittleEndian(good, 9, 4, 0xFFFFFFFF)},
        {"memlimit 8191", withLittleEndian(good, 13, 8, 8191)},
        {"memlimit 2 GiB + 1", withLittleEndian(good, 13, 8, (std::uint64_t{1} << 31) + 1)},
        {"memlimit 1 TiB", withLittleEndian(good, 13, 8, std::uint64_t{1} << 40)},
        {"memlimit huge", withLittleEndian(good, 13, 8, ~std::uint64_t{0})},
        {"segment size 64 KiB", withLittleEndian(good, 52, 4, 65536)},
        {"segment size 1 MiB + 1", withLittleEndian(good, 52, 4, MiB + 1)},
    };
    for (const auto& c : cases) {
        replace(c.bytes);
        EXPECT_EQ(openFailure(), OpenFailure::NotContainer) << c.name;
    }
}

TEST_F(CipherFileTest, AnyAlteredHeaderByteFailsTheOpen) {
    ASSERT_TRUE(writeRecords(path, Records{}));
    const Bytes good = contents();
    for (std::size_t at = 0; at < HEADER; ++at) {
        Bytes bad = good;
        bad[at] ^= 0x01;
        replace(bad);
        const CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
        EXPECT_FALSE(opened.file) << "byte " << at;
        EXPECT_TRUE(opened.failure == OpenFailure::WrongPassword ||
                    opened.failure == OpenFailure::NotContainer)
            << "byte " << at << ": " << static_cast<int>(opened.failure);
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

// Two containers of four segments: in the ragged one the last segment holds
// 176 bytes, in the even one the stream is exactly 4 MiB.
TEST_F(CipherFileTest, TamperingFailsAuthenticationAndReturnsNothing) {
    Records ragged;
    ragged.block = pattern(3 * MiB + 100);
    Records even;
    even.block = pattern(4 * MiB - RECORDS_BEFORE_BLOCK);
    const std::size_t raggedSize = HEADER + 3 * SEALED + 176 + TAG;
    const struct {
        const char* name;
        const Records& records;
        Mutation mutate;
        Outcome outcome;
    } cases[] = {
        {"untouched", ragged, [](Bytes&) {}, Outcome::Intact},
        {"untouched, even", even, [](Bytes&) {}, Outcome::Intact},
        {"byte in the first segment", ragged, flipAt(HEADER + 3), Outcome::FirstRecordFails},
        {"byte in the second segment", ragged, flipAt(HEADER + SEALED + 3),
         Outcome::LaterRecordFails},
        {"byte in the last segment", ragged, flipAt(HEADER + 3 * SEALED + 3),
         Outcome::LaterRecordFails},
        {"tag of the first segment", ragged, flipAt(HEADER + SEALED - 1),
         Outcome::FirstRecordFails},
        {"tag of the third segment", ragged, flipAt(HEADER + 3 * SEALED - 5),
         Outcome::LaterRecordFails},
        {"tag of the last segment", ragged, flipLast(), Outcome::LaterRecordFails},
        {"cut after the third segment", ragged, truncateTo(HEADER + 3 * SEALED),
         Outcome::LaterRecordFails},
        {"cut after the first segment", ragged, truncateTo(HEADER + SEALED),
         Outcome::FirstRecordFails},
        {"cut after the last segment of the even one", even, truncateTo(HEADER + 3 * SEALED),
         Outcome::LaterRecordFails},
        {"cut inside the last segment", ragged, dropTail(50), Outcome::LaterRecordFails},
        {"cut inside the last tag", ragged, dropTail(TAG - 1), Outcome::LaterRecordFails},
        {"cut to less than a tag in the last segment", ragged, truncateTo(raggedSize - 176 - 10),
         Outcome::FirstRecordFails},
        {"cut to a last segment of only a tag", ragged, truncateTo(HEADER + 3 * SEALED + TAG),
         Outcome::FirstRecordFails},
        {"cut inside the first segment", ragged, truncateTo(HEADER + 1000),
         Outcome::FirstRecordFails},
        {"cut to the header", ragged, truncateTo(HEADER), Outcome::FirstRecordFails},
        {"one byte appended", ragged, appendByte(), Outcome::LaterRecordFails},
        {"one byte appended to the even one, a segment shorter than a tag", even, appendByte(),
         Outcome::FirstRecordFails},
        {"last segment appended again", even, appendCopyOf(3), Outcome::LaterRecordFails},
        {"second segment appended again", even, appendCopyOf(1), Outcome::LaterRecordFails},
        {"short last segment appended again", ragged, appendCopyOf(3), Outcome::LaterRecordFails},
        {"first two segments swapped", ragged, swapSegments(0, 1), Outcome::FirstRecordFails},
        {"second and third segments swapped", ragged, swapSegments(1, 2),
         Outcome::LaterRecordFails},
        {"last two segments of the even one swapped", even, swapSegments(2, 3),
         Outcome::LaterRecordFails},
    };
    const Records* written = nullptr;
    Bytes original;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (written != &c.records) {
            ASSERT_TRUE(writeRecords(path, c.records));
            original = contents();
            written = &c.records;
        }
        Bytes bytes = original;
        c.mutate(bytes);
        replace(bytes);
        EXPECT_EQ(readRecords(path, c.records), c.outcome);
    }
}

// A stream of FILE_MAGIC, then a length the writer chose, then six bytes.
TEST_F(CipherFileTest, LengthsThatDoNotFitTheFileAreRefusedBeforeAllocating) {
    const struct {
        std::uint64_t length;
        bool fits;
    } cases[] = {
        {6, true},
        {5, false},
        {7, false},
        {std::uint64_t{1} << 62, false},
        {~std::uint64_t{0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        {
            CipherFile::Opened opened =
                CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
            ASSERT_TRUE(opened.file);
            opened.file->writeInt32(1);
            const Bytes length = withLittleEndian(Bytes(8), 0, 8, c.length);
            opened.file->writeText({reinterpret_cast<const char*>(length.data()), length.size()});
            opened.file->writeText("abcdef");
            ASSERT_TRUE(opened.file->close());
        }
        CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
        ASSERT_TRUE(opened.file);
        ASSERT_EQ(opened.file->readInt32(), 1);
        const std::optional<Bytes> block = opened.file->readBlock();
        EXPECT_EQ(block.has_value(), c.fits);
        if (block) {
            EXPECT_EQ(std::string(block->begin(), block->end()), "abcdef");
        }
    }
    CipherFile::Opened opened = CipherFile::open(path, FileMode::Read, PASSWORD);
    ASSERT_TRUE(opened.file);
    EXPECT_FALSE(opened.file->readText(std::numeric_limits<std::size_t>::max()));
    EXPECT_FALSE(opened.file->readText(4 + 8 + 6 + 1));
    EXPECT_TRUE(opened.file->readText(4 + 8 + 6));
}

TEST_F(CipherFileTest, RewriteLeavesTheOldFileUntilCloseSucceeds) {
    writeFile(path, "old content");
    Records records;
    records.block = pattern(2 * MiB);
    CipherFile::Opened opened =
        CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
    ASSERT_TRUE(opened.file);
    opened.file->writeInt32(records.magic);
    opened.file->writeText(records.first);
    opened.file->writeText(records.second);
    opened.file->writeBlock(records.block);
    EXPECT_EQ(readFile(path), "old content");
    ASSERT_TRUE(opened.file->close());
    EXPECT_EQ(readRecords(path, records), Outcome::Intact);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"c.enc"});
}

TEST_F(CipherFileTest, AWriterDestroyedUnclosedLeavesTheTargetAsItWas) {
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "existing target" : "new target");
        if (existed) writeFile(path, "old content");
        {
            CipherFile::Opened opened =
                CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
            ASSERT_TRUE(opened.file);
            opened.file->writeInt32(1);
            opened.file->writeBlock(pattern(3 * MiB));
        }
        EXPECT_EQ(folder.names(),
                  existed ? std::vector<std::string>{"c.enc"} : std::vector<std::string>{});
        if (existed) {
            EXPECT_EQ(readFile(path), "old content");
        }
        std::filesystem::remove(fsPath(path));
    }
}

TEST_F(CipherFileTest, AnOutputThatCannotBeCreatedOrPutInPlaceLeavesNothing) {
    EXPECT_EQ(CipherFile::open(folder.file("missing/c.enc"), FileMode::Rewrite, PASSWORD,
                               KdfCost::cheapest())
                  .failure,
              OpenFailure::CannotCreate);
    EXPECT_TRUE(folder.names().empty());

    // A folder in the target's place makes the final rename fail.
    std::filesystem::create_directory(fsPath(path));
    CipherFile::Opened opened =
        CipherFile::open(path, FileMode::Rewrite, PASSWORD, KdfCost::cheapest());
    ASSERT_TRUE(opened.file);
    opened.file->writeInt32(1);
    opened.file->writeBlock(pattern(100));
    EXPECT_FALSE(opened.file->close());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"c.enc"});
    EXPECT_TRUE(std::filesystem::is_directory(fsPath(path)));
}

TEST_F(CipherFileTest, AWriterRefusesACostItsReaderWouldRefuse) {
    EXPECT_EQ(CipherFile::open(path, FileMode::Rewrite, PASSWORD, {0, 8192}).failure,
              OpenFailure::CannotCreate);
    EXPECT_EQ(CipherFile::open(path, FileMode::Rewrite, PASSWORD, {1, 4096}).failure,
              OpenFailure::CannotCreate);
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
