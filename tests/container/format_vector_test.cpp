#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "container/open_data.h"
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
    ContainerReader reader;
    ASSERT_EQ(reader.open(VECTOR, PASSWORD), OpenFailure::None);
    RecordsHead head;
    ASSERT_EQ(readRecordsHead(reader, head), SegmentRead::Authentic);
    EXPECT_EQ(head.magic, 20071217);
    EXPECT_EQ(head.passwordDigest, "148acf18910b12297c5811c99ab90218");
    EXPECT_EQ(head.dataDigest, "9738e6a1af573e88521ce16e086c5137");
    EXPECT_EQ(head.dataLength, DATA.size());
    ASSERT_TRUE(head.dataFills(reader.layout()->streamSize()));

    TempFolder folder;
    const std::string copy = folder.file("copy");
    std::optional<ReplacingFile> sink = ReplacingFile::create(copy);
    ASSERT_TRUE(sink);
    const OpenedData opened = openData(reader, head, &*sink, [](std::uint64_t) {});
    EXPECT_EQ(opened.check, DataCheck::Sound);
    ASSERT_TRUE(opened.written && sink->commit(copy, ExistingTarget::Keep));
    EXPECT_EQ(readFile(copy), DATA);
    // The stored digests are dataDigest's own.
    EXPECT_EQ(dataDigest(bytesOf(PASSWORD)), "148acf18910b12297c5811c99ab90218");
    EXPECT_EQ(dataDigest(bytesOf(DATA)), "9738e6a1af573e88521ce16e086c5137");
}

TEST(FormatVector, RefusesAnotherPassword) {
    ContainerReader reader;
    EXPECT_EQ(reader.open(VECTOR, "correct horse "), OpenFailure::WrongPassword);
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
