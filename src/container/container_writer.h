#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "container/header.h"
#include "container/keys.h"
#include "container/segment_cipher.h"

class ReplacingFile;

// A new container in a file: the header, then the sealed segments, each
// written at its place in whatever order it is sealed. Writes go to a
// ReplacingFile, so the target changes only when the caller commits it.
class ContainerWriter {
  public:
    // The file must outlive the writer.
    explicit ContainerWriter(ReplacingFile& file) : file_(file) {}
    ContainerWriter(const ContainerWriter&) = delete;
    ContainerWriter& operator=(const ContainerWriter&) = delete;

    // Derives the keys and writes the header. False when the cost is one a
    // reader would refuse, the key derivation has no memory, or the write
    // fails.
    [[nodiscard]] bool start(std::string_view password, KdfCost cost);

    ReplacingFile& file() { return file_; }
    // After start(). Safe on several threads at once.
    void seal(std::uint64_t index, bool last, std::span<const unsigned char> plain,
              unsigned char* sealed) const {
        cipher_->seal(index, last, plain, sealed);
    }

  private:
    ReplacingFile& file_;
    ContainerKeys keys_;
    std::optional<SegmentCipher> cipher_;
};
