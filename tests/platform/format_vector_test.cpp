#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cipher_file.h"
#include "platform/data_digest.h"
#include "platform/files.h"

// tests/fixtures/container-v1.bin was written once by this program and is the
// hex dump in docs/FORMAT.md: reading it proves that files written by an
// earlier build still open.
namespace {

const std::string VECTOR = std::string(MORVANE_FIXTURES_DIR) + "/container-v1.bin";
const std::string PASSWORD = "correct horse";
const std::string BLOCK = "Morvane format vector 1\n";

std::uint64_t littleEndian(const Bytes& bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{bytes[at + i]} << (8 * i);
    return value;
}

TEST(FormatVector, ReadsBackEveryRecord) {
    CipherFile::Opened opened = CipherFile::open(VECTOR, FileMode::Read, PASSWORD);
    ASSERT_TRUE(opened.file) << static_cast<int>(opened.failure);
    CipherFile& file = *opened.file;
    EXPECT_EQ(file.readInt32(), 20071217);
    EXPECT_EQ(file.readText(32), "148acf18910b12297c5811c99ab90218");
    EXPECT_EQ(file.readText(32), "9738e6a1af573e88521ce16e086c5137");
    EXPECT_EQ(file.readBlock(), Bytes(BLOCK.begin(), BLOCK.end()));
    EXPECT_TRUE(file.close());
    // The stored digests are dataDigest's own.
    EXPECT_EQ(dataDigest(Bytes(PASSWORD.begin(), PASSWORD.end())),
              "148acf18910b12297c5811c99ab90218");
    EXPECT_EQ(dataDigest(Bytes(BLOCK.begin(), BLOCK.end())), "9738e6a1af573e88521ce16e086c5137");
}

TEST(FormatVector, RefusesAnotherPassword) {
    EXPECT_EQ(CipherFile::open(VECTOR, FileMode::Read, "correct horse ").failure,
              OpenFailure::WrongPassword);
}

TEST(FormatVector, HeaderAndSizeAreAsDocumented) {
    const std::optional<Bytes> file = readWholeFile(VECTOR);
    ASSERT_TRUE(file);
    const std::size_t stream = 4 + 32 + 32 + 8 + BLOCK.size();
    ASSERT_EQ(file->size(), 88 + stream + 16);  // one segment and its tag
    EXPECT_EQ(std::string(file->begin(), file->begin() + 8), "MORVANE\x1a");
    EXPECT_EQ((*file)[8], 1);                                       // version
    EXPECT_EQ(littleEndian(*file, 9, 4), 1u);                       // opslimit
    EXPECT_EQ(littleEndian(*file, 13, 8), 8192u);                   // memlimit
    EXPECT_EQ(littleEndian(*file, 52, 4), std::uint64_t{1} << 20);  // segment size
}

}  // namespace
