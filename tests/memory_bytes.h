#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "container/byte_source.h"

// Bytes in memory as the format core reads them: a test's container, a
// fuzzer's input. They must outlive the source.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::uint64_t size() const override { return bytes_.size(); }
    [[nodiscard]] bool readAt(std::uint64_t offset,
                              std::span<unsigned char> buffer) const override {
        if (offset > bytes_.size() || buffer.size() > bytes_.size() - offset) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(),
                    buffer.begin());
        return true;
    }

  private:
    std::span<const unsigned char> bytes_;
};

// A container written into memory, growing to hold each write.
class MemorySink : public ByteSink {
  public:
    std::vector<unsigned char> bytes;

    [[nodiscard]] bool writeAt(std::uint64_t offset,
                               std::span<const unsigned char> written) override {
        if (bytes.size() < offset + written.size()) bytes.resize(offset + written.size());
        std::copy(written.begin(), written.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
};
