// The records of an authentic container: the input is sealed as the plain
// stream of a container by the tests' writer (so every segment authenticates)
// and read back as decryption reads it. Each read must give exactly the
// stream's next bytes when enough of them are left and nothing otherwise; the
// block's length must be refused unless it is the rest of the stream. This
// reaches record lengths, counts, a block longer or shorter than the stream,
// and records across segment boundaries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/container_records.h"
#include "fuzz/scratch_file.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// What a correct reader returns for the stream, read as readRecords reads.
class ExpectedReads {
  public:
    explicit ExpectedReads(std::span<const std::uint8_t> stream) : stream_(stream) {}

    // The next `count` bytes, when that many are left.
    std::optional<std::span<const std::uint8_t>> next(std::size_t count) {
        if (count > stream_.size() - position_) return std::nullopt;
        const std::span<const std::uint8_t> bytes = stream_.subspan(position_, count);
        position_ += count;
        return bytes;
    }
    std::size_t left() const { return stream_.size() - position_; }

  private:
    std::span<const std::uint8_t> stream_;
    std::size_t position_ = 0;
};

template <typename Read>
bool sameBytes(const std::optional<Read>& read,
               const std::optional<std::span<const std::uint8_t>>& expected) {
    if (read.has_value() != expected.has_value()) return false;
    return !read || std::equal(read->begin(), read->end(), expected->begin(), expected->end(),
                               [](auto a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

std::uint64_t littleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file("container-stream");
    {
        CipherFile::Opened opened =
            CipherFile::open(file.path(), FileMode::Rewrite, FUZZ_PASSWORD, KdfCost::cheapest());
        check(opened.file.has_value());
        opened.file->writeText({reinterpret_cast<const char*>(data), size});
        check(opened.file->close());
    }
    CipherFile::Opened opened = CipherFile::open(file.path(), FileMode::Read, FUZZ_PASSWORD);
    check(opened.file.has_value());
    const RecordsRead read = readRecords(*opened.file);
    check(opened.file->close());

    ExpectedReads expected({data, size});
    const std::optional<std::span<const std::uint8_t>> magic = expected.next(4);
    check(read.magic.has_value() == magic.has_value());
    check(!magic || static_cast<std::uint32_t>(*read.magic) == littleEndian(*magic));
    check(sameBytes(read.passwordDigest, expected.next(DIGEST_LENGTH)));
    check(sameBytes(read.dataDigest, expected.next(DIGEST_LENGTH)));
    const std::optional<std::span<const std::uint8_t>> length = expected.next(8);
    const bool blockFits = length && littleEndian(*length) == expected.left();
    check(sameBytes(read.data, blockFits ? expected.next(expected.left()) : std::nullopt));
    return 0;
}
