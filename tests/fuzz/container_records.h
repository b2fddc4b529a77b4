#pragma once

#include <string_view>

#include "container/container_reader.h"
#include "pipeline/open_data.h"

// Every container of the fuzz targets and their seeds is under this password.
inline constexpr std::string_view FUZZ_PASSWORD = "fuzz 口令";

// How far decryption's reading of an opened container gets: the step whose
// verdict ended it, the first that was not Sound, or the data's when none
// was. Each step must fail or succeed without harm, whatever the bytes hold.
enum class ReadStep { Records, Data };
struct DecryptionRead {
    ReadStep step;
    Verdict verdict;
};

// On the caller's thread alone, so that an input runs the same way each time.
inline DecryptionRead readAsDecryption(const ContainerReader& reader) {
    RecordsHead head;
    const Verdict records = reader.checkRecords(FUZZ_PASSWORD, head);
    if (records != Verdict::Sound) return {ReadStep::Records, records};
    const OpenedData opened =
        openData(reader, head, nullptr, {1, KdfCost::cheapest()}, [](std::uint64_t) {});
    if (opened.written) __builtin_trap();  // there was nothing to write to
    return {ReadStep::Data, opened.verdict};
}
