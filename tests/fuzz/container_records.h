#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "operations/record_layout.h"
#include "platform/cipher_file.h"

// Every container of the fuzz targets and their seeds is under this password.
inline constexpr std::string_view FUZZ_PASSWORD = "fuzz 口令";

// What the records of an encrypted file read back as.
struct RecordsRead {
    std::optional<std::int32_t> magic;
    std::optional<std::string> passwordDigest;
    std::optional<std::string> dataDigest;
    std::optional<Bytes> data;
};

// Reads the records in the order decryption does, and reads on past a failed
// one, which a reader must take without harm.
inline RecordsRead readRecords(CipherFile& file) {
    RecordsRead read;
    read.magic = file.readInt32();
    read.passwordDigest = file.readText(DIGEST_LENGTH);
    read.dataDigest = file.readText(DIGEST_LENGTH);
    read.data = file.readBlock();
    return read;
}
