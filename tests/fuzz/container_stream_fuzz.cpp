// The records of an authentic container: the input is sealed as the plain
// stream of a container by the tests' writer (so every segment authenticates)
// and read back as decryption reads it. The stream must read back exactly;
// each record of the head must be the stream's bytes where the stream holds
// it and nothing otherwise; the data's length must be refused unless it is
// the rest of the stream; and the data must be sound exactly when its digest
// is the one the head holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/container_records.h"
#include "fuzz/scratch_file.h"
#include "plain_stream.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

std::optional<std::string> textAt(std::span<const std::uint8_t> stream, std::size_t at) {
    if (stream.size() < at + DIGEST_LENGTH) return std::nullopt;
    return std::string(stream.begin() + at, stream.begin() + at + DIGEST_LENGTH);
}

std::uint64_t littleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file("container-stream");
    const std::span<const std::uint8_t> stream(data, size);
    check(writePlainStream(file.path(), FUZZ_PASSWORD, stream));
    const PlainStreamRead read = readPlainStream(file.path(), FUZZ_PASSWORD);
    check(read.complete &&
          std::equal(read.stream.begin(), read.stream.end(), stream.begin(), stream.end()));

    const RecordsHead head = parseRecordsHead(stream);
    check(head.magic.has_value() == (size >= 4));
    check(!head.magic || static_cast<std::uint32_t>(*head.magic) == littleEndian(stream.first(4)));
    check(head.passwordDigest == textAt(stream, 4));
    check(head.dataDigest == textAt(stream, 4 + DIGEST_LENGTH));
    const bool lengthFits =
        size >= RECORDS_HEAD_SIZE &&
        littleEndian(stream.subspan(RECORDS_HEAD_SIZE - 8, 8)) == size - RECORDS_HEAD_SIZE;
    check(head.dataFills(size) == lengthFits);

    const ReadAsDecryption outcome = readAsDecryption(file.path());
    if (!lengthFits) {
        check(outcome == ReadAsDecryption::NoData);
        return 0;
    }
    const bool digestHolds = dataDigest(stream.subspan(RECORDS_HEAD_SIZE)) == *head.dataDigest;
    check(outcome == (digestHolds ? ReadAsDecryption::Sound : ReadAsDecryption::DataFails));
    return 0;
}
