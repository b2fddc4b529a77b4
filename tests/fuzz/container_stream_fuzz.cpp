// The records of an authentic container: the input is sealed as the plain
// stream of a container by the tests' writer (so every segment authenticates)
// and read back as decryption reads it, all under keys derived once. The
// stream must read back exactly; each record of the head must be the
// stream's bytes where the stream holds it and nothing otherwise; the
// records must be checked in their order, the data's length refused unless
// it is the rest of the stream; and the data must be sound exactly when its
// digest is the one the head holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "fuzz/container_records.h"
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

// What the records of this stream say, from docs/FORMAT.md's order alone.
Verdict recordsVerdict(std::span<const std::uint8_t> stream) {
    if (stream.size() < 4) return Verdict::Tampered;
    if (littleEndian(stream.first(4)) != static_cast<std::uint32_t>(FILE_MAGIC)) {
        return Verdict::NotContainer;
    }
    const std::optional<std::string> password = textAt(stream, 4);
    if (!password) return Verdict::Tampered;
    if (*password != dataDigest(bytesOf(FUZZ_PASSWORD))) return Verdict::WrongPassword;
    if (stream.size() < RECORDS_HEAD_SIZE) return Verdict::Tampered;
    const bool lengthFits =
        littleEndian(stream.subspan(RECORDS_HEAD_SIZE - 8, 8)) == stream.size() - RECORDS_HEAD_SIZE;
    return lengthFits ? Verdict::Sound : Verdict::Tampered;
}

MemorySink sink;
ContainerWriter writer(sink);
ContainerReader reader;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!writer.start(FUZZ_PASSWORD, KdfCost::cheapest())) std::abort();
    const MemorySource header(sink.bytes);
    if (reader.open(header, FUZZ_PASSWORD) != Verdict::Sound) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    sink.bytes.resize(HEADER_SIZE);
    sealSegments(writer, stream);
    const MemorySource source(sink.bytes);
    check(reader.readFrom(source) == Verdict::Sound);
    const PlainStreamRead read = readPlainStream(reader);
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

    const DecryptionRead outcome = readAsDecryption(reader);
    const Verdict records = recordsVerdict(stream);
    if (records != Verdict::Sound) {
        check(outcome.step == ReadStep::Records && outcome.verdict == records);
        return 0;
    }
    const bool digestHolds = dataDigest(stream.subspan(RECORDS_HEAD_SIZE)) == *head.dataDigest;
    check(outcome.step == ReadStep::Data &&
          outcome.verdict == (digestHolds ? Verdict::Sound : Verdict::Tampered));
    return 0;
}
