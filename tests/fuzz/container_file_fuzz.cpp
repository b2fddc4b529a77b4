// The container reader on a whole container of arbitrary bytes: the header's
// size, magic, version, segment size and cost bounds, the key derivation and
// the header MAC, and, from the seeds' real containers, the segment layout,
// the authentication of what follows and its records, read as decryption
// reads them.
#include <cstddef>
#include <cstdint>

#include "fuzz/container_records.h"
#include "memory_bytes.h"

namespace {

std::uint64_t littleEndian(const std::uint8_t* at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{at[i]} << (8 * i);
    return value;
}

// A header within the reader's bounds makes it run the key derivation at the
// header's own memory cost, up to 1 GiB: slow, and rightly so, but no use to
// a fuzzer. So only the cheapest memory cost (8 KiB) goes through; passes
// stay free, since up to 8 of them over 8 KiB take microseconds.
bool asksForCostlyKeyDerivation(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t MEMLIMIT_AT = 13;
    if (size < MEMLIMIT_AT + 8) return false;
    const std::uint64_t memlimit = littleEndian(data + MEMLIMIT_AT, 8);
    return memlimit > 8192 && memlimit <= (std::uint64_t{1} << 30);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (asksForCostlyKeyDerivation(data, size)) return -1;
    const MemorySource source({data, size});
    ContainerReader reader;
    if (reader.open(source, FUZZ_PASSWORD) != Verdict::Sound) return 0;
    (void)readAsDecryption(reader);
    return 0;
}
