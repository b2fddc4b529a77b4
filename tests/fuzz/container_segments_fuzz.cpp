// The container reader behind a header that passes: arbitrary bytes as the
// sealed segments of a container whose header this harness wrote with the
// tests' writer, under the fuzz password at the cheapest cost. Its keys are
// derived once, and every input is read under them. It reaches the layout
// that the payload's length gives (segment count, a last segment cut short
// or of only a tag), the authentication of each segment, and, from the
// seeds, whose salt and nonce prefix are the same as this header's, records
// read across authentic segments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/container_records.h"
#include "fuzz/fixed_randomness.h"
#include "plain_stream.h"

namespace {

// The header of an empty container, the same one make_seeds writes, and
// then each input.
Bytes container;
ContainerReader reader;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFixedRandomness();
    container = sealPlainStream(FUZZ_PASSWORD, {});
    if (container.size() < HEADER_SIZE) std::abort();
    container.resize(HEADER_SIZE);
    const MemorySource header(container);
    if (reader.open(header, FUZZ_PASSWORD) != Verdict::Sound) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    container.resize(HEADER_SIZE);
    container.insert(container.end(), data, data + size);
    const MemorySource source(container);
    // The header is the one the keys were derived for.
    if (reader.readFrom(source) != Verdict::Sound) __builtin_trap();
    (void)readAsDecryption(reader);
    return 0;
}
