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
#include "plain_stream.h"
#include "temp_folder.h"

namespace {

std::string header;

// The header of an empty container, the same one make_seeds writes.
std::string writeHeader() {
    const ScratchFile empty("segments-header");
    if (!writePlainStream(empty.path(), FUZZ_PASSWORD, {})) std::abort();
    const std::string bytes = readFile(empty.path());
    if (bytes.size() < HEADER_SIZE) std::abort();
    return bytes.substr(0, HEADER_SIZE);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFixedRandomness();
    header = writeHeader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file("container-segments");
    file.write(bytesOf(header), {data, size});
    // The header is the writer's own.
    if (readAsDecryption(file.path()) == ReadAsDecryption::NotOpened) __builtin_trap();
    return 0;
}
