#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "container/byte_source.h"
#include "container/derived_keys.h"
#include "container/header.h"
#include "container/keys.h"
#include "container/records.h"
#include "container/segment_cipher.h"
#include "container/segment_layout.h"
#include "container/verdict.h"

enum class SegmentRead { Authentic, Unauthentic, Unreadable };

// An existing container's bytes opened under a password: its header checked
// before anything else is read, its segments read and opened one by one,
// each authenticated before a byte of it is given out. It reads from a
// source that it does not own, which must outlive its reads.
class ContainerReader {
  public:
    ContainerReader() = default;
    ContainerReader(const ContainerReader&) = delete;
    ContainerReader& operator=(const ContainerReader&) = delete;

    // The header's bounds are checked before the key derivation, so no file
    // chooses how much memory or time a reader spends on it. Sound when the
    // header is a container's and authentic under this password. Keys
    // derived ahead under this password are taken when their header is the
    // one the source begins with now; else they are derived here.
    [[nodiscard]] Verdict open(const ByteSource& source, std::string_view password,
                               const DerivedKeys* derived = nullptr);
    // Reads from another source under the keys already derived: Sound when
    // it begins with the same header, Tampered when it begins with another.
    // The layout is then the new source's.
    [[nodiscard]] Verdict readFrom(const ByteSource& source);

    // The layout that the source's size gives, or nothing when no writer
    // makes a container of that size (it was cut or extended): every segment
    // fails then.
    const std::optional<SegmentLayout>& layout() const { return layout_; }

    // Reads segment `index` into `sealed` (room for SEALED_SEGMENT_SIZE) and
    // opens it into `plain` (room for its plain bytes). Safe on several
    // threads at once.
    [[nodiscard]] SegmentRead readSegment(std::uint64_t index, unsigned char* sealed,
                                          unsigned char* plain) const;
    // readSegment in its two steps, for a pipeline that reads a segment
    // where it takes it and opens it apart, for a segment of the layout:
    // false when the source cannot be read, and when the tag fails.
    [[nodiscard]] bool readSealed(std::uint64_t index, unsigned char* sealed) const;
    [[nodiscard]] bool openSealed(std::uint64_t index, const unsigned char* sealed,
                                  unsigned char* plain) const;

    // Reads the first segment and checks the records before the data under
    // this password (checkRecordsHead), into `head`. A first segment that
    // fails is Tampered.
    [[nodiscard]] Verdict checkRecords(std::string_view password, RecordsHead& head) const;

  private:
    const ByteSource* source_ = nullptr;
    Header header_{};
    ContainerKeys keys_;
    std::optional<SegmentCipher> cipher_;
    std::optional<SegmentLayout> layout_;
};
