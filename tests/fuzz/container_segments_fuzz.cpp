// The container reader behind a header that passes: arbitrary bytes as the
// sealed segments of a file whose header this harness wrote with the tests'
// writer, under the fuzz password at the cheapest cost. It reaches the layout
// that the payload's length gives (segment count, a last segment cut short or
// of only a tag), the authentication of each segment, and, from the seeds,
// whose salt and nonce prefix are the same as this header's, records read
// across authentic segments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/container_records.h"
#include "fuzz/fixed_randomness.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr std::size_t HEADER_SIZE = 88;

Bytes header;

// The header of an empty container, the same one make_seeds writes.
Bytes writeHeader() {
    const ScratchFile empty("segments-header");
    CipherFile::Opened opened =
        CipherFile::open(empty.path(), FileMode::Rewrite, FUZZ_PASSWORD, KdfCost::cheapest());
    if (!opened.file || !opened.file->close()) std::abort();
    std::optional<Bytes> bytes = readWholeFile(empty.path());
    if (!bytes || bytes->size() < HEADER_SIZE) std::abort();
    bytes->resize(HEADER_SIZE);
    return *bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFixedRandomness();
    header = writeHeader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file("container-segments");
    file.write(header, {data, size});
    CipherFile::Opened opened = CipherFile::open(file.path(), FileMode::Read, FUZZ_PASSWORD);
    if (!opened.file) __builtin_trap();  // the header is the writer's own
    (void)readRecords(*opened.file);
    if (!opened.file->close()) __builtin_trap();
    return 0;
}
