#pragma once

#include "container/byte_source.h"
#include "platform/files.h"

// An input file's bytes as the format core reads them.
class FileSource : public ByteSource {
  public:
    // The file must outlive the source.
    explicit FileSource(const InputFile& file) : file_(file) {}

    std::uint64_t size() const override { return file_.size(); }
    [[nodiscard]] bool readAt(std::uint64_t offset,
                              std::span<unsigned char> buffer) const override {
        return file_.readAt(offset, buffer);
    }

  private:
    const InputFile& file_;
};

// A file being written, as the format core writes its bytes.
class FileSink : public ByteSink {
  public:
    // The file must outlive the sink.
    explicit FileSink(ReplacingFile& file) : file_(file) {}

    [[nodiscard]] bool writeAt(std::uint64_t offset,
                               std::span<const unsigned char> bytes) override {
        return file_.writeAt(offset, bytes);
    }
    std::error_code failure() const override { return file_.failure(); }

  private:
    ReplacingFile& file_;
};
