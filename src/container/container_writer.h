#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "container/byte_source.h"
#include "container/derived_keys.h"
#include "container/header.h"
#include "container/keys.h"
#include "container/segment_cipher.h"
#include "platform/locked_text.h"

// A new container written to a sink: the header, then the sealed segments,
// each at its place in whatever order it is sealed. The first segment holds
// the records before the data, so it is sealed once the data's digest is
// known.
class ContainerWriter {
  public:
    // The sink must outlive the writer.
    explicit ContainerWriter(ByteSink& sink) : sink_(sink) {}
    ContainerWriter(const ContainerWriter&) = delete;
    ContainerWriter& operator=(const ContainerWriter&) = delete;

    // Derives the keys, takes the password's digest for the records and
    // writes the header. False when the cost is one a reader would refuse,
    // the key derivation has no memory, or the write fails. Keys derived
    // ahead for a new header of this cost under this password are taken
    // with their header instead of deriving them here.
    [[nodiscard]] bool start(std::string_view password, KdfCost cost,
                             const DerivedKeys* derived = nullptr);

    ByteSink& sink() { return sink_; }
    // After start(). Safe on several threads at once.
    void seal(std::uint64_t index, bool last, std::span<const unsigned char> plain,
              unsigned char* sealed) const {
        cipher_->seal(index, last, plain, sealed);
    }
    // Seals the first segment of an encrypted file, whose first
    // RECORDS_HEAD_SIZE bytes are left for the records: FILE_MAGIC, the
    // password's digest, the data's digest and its length go there.
    void sealFirst(std::span<unsigned char> first, std::string_view dataDigest,
                   std::uint64_t dataLength, bool last, unsigned char* sealed) const;

  private:
    ByteSink& sink_;
    ContainerKeys keys_;
    LockedText passwordDigest_;
    std::optional<SegmentCipher> cipher_;
};
