#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The header fields of a container, taken from a file's bytes at the offsets
// docs/FORMAT.md gives, with nothing of the program's own code.
struct ContainerHeader {
    std::uint32_t opslimit = 0;
    std::uint64_t memlimit = 0;
    std::string salt;         // 16 bytes
    std::string noncePrefix;  // 15 bytes
};

inline std::uint64_t littleEndianAt(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    }
    return value;
}

// Nothing when the bytes do not start with a version 1 header.
inline std::optional<ContainerHeader> containerHeader(const std::string& file) {
    if (file.size() < 88 || file.compare(0, 9, std::string("MORVANE\x1a\x01", 9)) != 0) {
        return std::nullopt;
    }
    return ContainerHeader{static_cast<std::uint32_t>(littleEndianAt(file, 9, 4)),
                           littleEndianAt(file, 13, 8), file.substr(21, 16), file.substr(37, 15)};
}
