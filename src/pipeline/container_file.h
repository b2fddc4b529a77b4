#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "container/container_reader.h"
#include "pipeline/file_bytes.h"
#include "platform/files.h"

// An encrypted file named by its path, read through the format core: opened
// under a password, let go of, and opened again for a second reading under
// the keys already derived.
class ContainerFile {
  public:
    ContainerFile() = default;
    ContainerFile(const ContainerFile&) = delete;
    ContainerFile& operator=(const ContainerFile&) = delete;

    // Unreadable when the file cannot be opened, else what the reader says,
    // with the keys derived ahead when there are some (ContainerReader::open).
    [[nodiscard]] Verdict open(const std::string& path, std::string_view password,
                               const DerivedKeys* derived = nullptr);
    // After a Sound open or reopen, until close.
    const ContainerReader& reader() const { return reader_; }
    // Lets go of the file but keeps the keys, so that it may be read again.
    void close();
    // Opens the same path again: Sound when it still holds the same header
    // and size, Tampered when it holds something else.
    [[nodiscard]] Verdict reopen();
    // The system's reason for the first opening or reading of the file that
    // failed, or none.
    std::error_code failure() const { return file_ ? file_->failure() : failure_; }

  private:
    // The file at path_ and its source, or false when it cannot be opened.
    [[nodiscard]] bool openPath();

    std::string path_;
    std::optional<InputFile> file_;
    std::optional<FileSource> source_;
    std::uint64_t size_ = 0;
    ContainerReader reader_;
    std::error_code failure_;  // kept once the file is let go of
};
