#pragma once

#include <cstdint>

#include "console/data_streams.h"
#include "container/byte_source.h"
#include "pipeline/byte_stream.h"

// Standard input as the data that encrypt - seals.
class StandardInputData : public ByteStream {
  public:
    [[nodiscard]] std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        return readStandardInputData(buffer, failure_);
    }
    std::error_code failure() const override { return failure_; }

  private:
    std::error_code failure_;
};

// Standard output as the sink of decrypt -o -: a pipe takes the data in its
// order only, and what it took is counted, for a run that fails after it
// began to write says how much its reader got.
class StandardOutputData : public ByteSink {
  public:
    [[nodiscard]] bool writeAt(std::uint64_t offset,
                               std::span<const unsigned char> bytes) override {
        if (offset != written_) return false;
        written_ += writeStandardOutputData(bytes, failure_);
        return written_ == offset + bytes.size();
    }
    std::error_code failure() const override { return failure_; }
    std::uint64_t written() const { return written_; }

  private:
    std::uint64_t written_ = 0;
    std::error_code failure_;
};
