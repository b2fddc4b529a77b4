#include "container/data_digest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MIB = std::size_t{1} << 20;

// Byte i is i mod 251, so no two chunks of the pattern are alike.
std::vector<unsigned char> pattern(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

std::vector<unsigned char> text(const std::string& value) {
    return {value.begin(), value.end()};
}

// The vectors of docs/FORMAT.md, computed there independently with Python's
// hashlib. The chunk-boundary cases catch an empty trailing chunk or a lost
// last one.
struct Vector {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* digest;
};

TEST(DataDigest, MatchesTheDocumentedVectors) {
    const Vector vectors[] = {
        {"no bytes", {}, "79bbd8e8ce8d1be9ed6b24463aa13b37"},
        {"abc", text("abc"), "8ec646ef559e8e829613e2de8191d4ca"},
        {"correct horse", text("correct horse"), "148acf18910b12297c5811c99ab90218"},
        {"pattern, 1 MiB", pattern(MIB), "092e466c26b1b6255d0bc1fee8557c66"},
        {"pattern, 1 MiB + 1", pattern(MIB + 1), "6ebb91dca84c4558f550a26054bbf636"},
        {"pattern, 2.5 MiB", pattern(5 * MIB / 2), "4ddbf0303f575dc8baa310c81295fffd"},
    };
    for (const Vector& vector : vectors) {
        EXPECT_EQ(dataDigest(vector.bytes), vector.digest) << vector.name;
    }
}

// Streamed pieces may start and end anywhere, inside a chunk or on its edge,
// and still give the digest of the whole, whether their total is known at
// the start or learnt only at the end, as a pipe's is.
TEST(DataDigest, PiecesGiveTheDigestOfTheWhole) {
    const std::vector<unsigned char> bytes = pattern(5 * MIB / 2);
    const std::string whole = dataDigest(bytes);
    const std::vector<std::size_t> cuts[] = {
        {}, {1}, {MIB - 76}, {MIB}, {76, MIB - 76}, {MIB - 76, MIB, 3}, {0, 2 * MIB, 0},
    };
    for (const bool learntAtTheEnd : {false, true}) {
        for (const std::vector<std::size_t>& sizes : cuts) {
            std::optional<DataDigest> digest;
            if (learntAtTheEnd) {
                digest.emplace();
            } else {
                digest.emplace(bytes.size());
            }
            std::size_t at = 0;
            for (const std::size_t size : sizes) {
                digest->update(std::span(bytes).subspan(at, size));
                at += size;
            }
            digest->update(std::span(bytes).subspan(at));
            if (learntAtTheEnd) digest->learnTotal(bytes.size());
            EXPECT_EQ(digest->finish(), whole)
                << (learntAtTheEnd ? "learnt at the end, " : "known, ") << "first piece "
                << (sizes.empty() ? 0 : sizes[0]);
        }
    }
}

// With no pieces at all, or fewer than a chunk, a total learnt at the end
// still gives the documented digests.
TEST(DataDigest, ATotalLearntAtTheEndMatchesTheVectors) {
    const struct {
        std::string bytes;
        const char* digest;
    } vectors[] = {
        {"", "79bbd8e8ce8d1be9ed6b24463aa13b37"},
        {"abc", "8ec646ef559e8e829613e2de8191d4ca"},
    };
    for (const auto& vector : vectors) {
        DataDigest digest;
        digest.update(std::span(reinterpret_cast<const unsigned char*>(vector.bytes.data()),
                                vector.bytes.size()));
        digest.learnTotal(vector.bytes.size());
        EXPECT_EQ(digest.finish(), vector.digest) << vector.bytes;
    }
}

}  // namespace
