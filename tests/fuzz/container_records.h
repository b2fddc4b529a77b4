#pragma once

#include <string>
#include <string_view>

#include "container/open_data.h"

// Every container of the fuzz targets and their seeds is under this password.
inline constexpr std::string_view FUZZ_PASSWORD = "fuzz 口令";

// How far decryption's reading of a container gets. Each step must fail or
// succeed without harm, whatever the file holds.
enum class ReadAsDecryption { NotOpened, FirstSegmentFails, NoData, DataFails, Sound };

inline ReadAsDecryption readAsDecryption(const std::string& path) {
    ContainerReader reader;
    const OpenFailure failure = reader.open(path, FUZZ_PASSWORD);
    if (failure != OpenFailure::None) return ReadAsDecryption::NotOpened;
    RecordsHead head;
    if (readRecordsHead(reader, head) != SegmentRead::Authentic) {
        return ReadAsDecryption::FirstSegmentFails;
    }
    if (!head.dataDigest || !head.dataFills(reader.layout()->streamSize())) {
        return ReadAsDecryption::NoData;
    }
    const OpenedData opened = openData(reader, head, nullptr, [](std::uint64_t) {});
    if (opened.written) __builtin_trap();  // there was nothing to write to
    return opened.check == DataCheck::Sound ? ReadAsDecryption::Sound : ReadAsDecryption::DataFails;
}
