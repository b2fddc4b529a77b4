#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "container/header.h"
#include "container/keys.h"
#include "container/segment_cipher.h"
#include "container/segment_layout.h"
#include "platform/files.h"

// Why a container did not open.
enum class OpenFailure {
    None,
    Unreadable,     // missing, or cannot be opened or read, or no memory for the key
    NotContainer,   // no container header, unknown version, parameters out of bounds
    WrongPassword,  // the header's MAC fails under this password
};

enum class SegmentRead { Authentic, Unauthentic, Unreadable };

// An existing container opened under a password: its header checked before
// anything else is read, its segments read and opened one by one, each
// authenticated before a byte of it is given out.
class ContainerReader {
  public:
    ContainerReader() = default;
    ContainerReader(const ContainerReader&) = delete;
    ContainerReader& operator=(const ContainerReader&) = delete;

    // The header's bounds are checked before the key derivation, so no file
    // chooses how much memory or time a reader spends on it.
    [[nodiscard]] OpenFailure open(const std::string& path, std::string_view password);

    // The layout that the file's size gives, or nothing when no writer makes
    // a file of that size (it was cut or extended): every segment fails then.
    const std::optional<SegmentLayout>& layout() const { return layout_; }

    // Reads segment `index` into `sealed` (room for SEALED_SEGMENT_SIZE) and
    // opens it into `plain` (room for its plain bytes). Safe on several
    // threads at once.
    [[nodiscard]] SegmentRead readSegment(std::uint64_t index, unsigned char* sealed,
                                          unsigned char* plain) const;

    // Lets go of the file but keeps the keys, so that it may be read again.
    void close() { file_.reset(); }
    // Opens the same path again: Authentic when it still holds the same
    // header and size, Unauthentic when it holds something else.
    [[nodiscard]] SegmentRead reopen();

  private:
    std::string path_;
    std::optional<InputFile> file_;
    std::uint64_t fileSize_ = 0;
    Header header_{};
    ContainerKeys keys_;
    std::optional<SegmentCipher> cipher_;
    std::optional<SegmentLayout> layout_;
};
