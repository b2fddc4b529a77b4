#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plain_stream.h"
#include "temp_folder.h"

// tests/fixtures/container-v1.bin was written once by this program and is the
// hex dump in docs/FORMAT.md: reading it proves that files written by an
// earlier build still open.
namespace {

const std::string VECTOR = std::string(MORVANE_FIXTURES_DIR) + "/container-v1.bin";
const std::string PASSWORD = "correct horse";
const std::string DATA = "Morvane format vector 1\n";

std::uint64_t littleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    }
    return value;
}

TEST(FormatVector, ReadsBackEveryRecord) {
    const std::string file = readFile(VECTOR);
    const MemorySource source(bytesOf(file));
    ContainerReader reader;
    ASSERT_EQ(reader.open(source, PASSWORD), Verdict::Sound);
    const PlainStreamRead read = readPlainStream(reader);
    ASSERT_TRUE(read.complete);
    const RecordsHead head = parseRecordsHead(read.stream);
    EXPECT_EQ(head.magic, 20071217);
    EXPECT_EQ(head.passwordDigest, "148acf18910b12297c5811c99ab90218");
    EXPECT_EQ(head.dataDigest, "9738e6a1af573e88521ce16e086c5137");
    EXPECT_EQ(head.dataLength, DATA.size());
    RecordsHead checked;
    EXPECT_EQ(reader.checkRecords(PASSWORD, checked), Verdict::Sound);

    const std::span<const unsigned char> data = std::span(read.stream).subspan(76);
    EXPECT_EQ(std::string(data.begin(), data.end()), DATA);
    // The stored digests are dataDigest's own.
    EXPECT_EQ(dataDigest(bytesOf(PASSWORD)), "148acf18910b12297c5811c99ab90218");
    EXPECT_EQ(dataDigest(bytesOf(DATA)), "9738e6a1af573e88521ce16e086c5137");
}

TEST(FormatVector, RefusesAnotherPassword) {
    const std::string file = readFile(VECTOR);
    const MemorySource source(bytesOf(file));
    ContainerReader reader;
    EXPECT_EQ(reader.open(source, "correct horse "), Verdict::WrongPassword);
}

TEST(FormatVector, HeaderAndSizeAreAsDocumented) {
    const std::string file = readFile(VECTOR);
    const std::size_t stream = 4 + 32 + 32 + 8 + DATA.size();
    ASSERT_EQ(file.size(), 88 + stream + 16);  // one segment and its tag
    EXPECT_EQ(file.substr(0, 8), "MORVANE\x1a");
    EXPECT_EQ(file[8], 1);                                         // version
    EXPECT_EQ(littleEndian(file, 9, 4), 1u);                       // opslimit
    EXPECT_EQ(littleEndian(file, 13, 8), 8192u);                   // memlimit
    EXPECT_EQ(littleEndian(file, 52, 4), std::uint64_t{1} << 20);  // segment size
}

}  // namespace
