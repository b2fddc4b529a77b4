#include "pipeline/seal_file.h"

#include "platform/files.h"

namespace {

// A file's bytes, of the length it had when it was opened.
class FileData : public SealSource {
  public:
    explicit FileData(const InputFile& input) : input_(input) {}

    std::optional<std::uint64_t> size() const override { return input_.size(); }
    std::optional<DataRead> read(std::uint64_t offset, std::span<unsigned char> bytes) override {
        if (!input_.readAt(offset, bytes)) return std::nullopt;
        return DataRead{bytes.size(), offset + bytes.size() == input_.size()};
    }
    bool unchanged() const override { return input_.unchanged(); }

  private:
    const InputFile& input_;
};

}  // namespace

SealOutcome sealFile(const InputFile& input, ContainerWriter& writer,
                     const OperationSettings& settings, const DataProgress& progress) {
    FileData data(input);
    return sealData(data, writer, settings, progress);
}
