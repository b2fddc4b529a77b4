#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pipeline/data_progress.h"
#include "pipeline/operation_settings.h"

class ContainerWriter;

// Stopped: the settings' stop was asked for before the data was sealed.
enum class SealOutcome { Sealed, InputFailed, OutputFailed, Stopped };

// What one read of the data gave.
struct DataRead {
    std::size_t size;  // bytes read: all that were asked for, but at the data's end
    bool ended;        // no byte of the data follows them
};

// Where the data that a container seals comes from: a file, whose length is
// known and whose bytes are read at any offset on several threads at once,
// or a stream that one reader takes in order (a pipe's), whose length is
// learnt at its end.
class SealSource {
  public:
    // The data's length, when it is known before it is read.
    virtual std::optional<std::uint64_t> size() const = 0;
    // Fills `bytes` with the data from `offset` on; nothing when reading
    // fails. A stream's reads come one at a time, each from where the one
    // before ended.
    [[nodiscard]] virtual std::optional<DataRead> read(std::uint64_t offset,
                                                       std::span<unsigned char> bytes) = 0;
    // Once every byte is read: false when they may be of two versions of
    // the data.
    [[nodiscard]] virtual bool unchanged() const = 0;

  protected:
    ~SealSource() = default;
};

// Writes an encrypted file's records as the container's segments: FILE_MAGIC,
// the password's digest, the data's digest and the data, all the source's
// bytes. The data is read once: the first segment, which holds the data's
// digest, is sealed last, once the digest is known, so the writer's sink
// takes each segment at its place, as a file does. Each segment is read,
// sealed, hashed and written on one thread while its bytes are in that
// core's cache, on as many threads as the settings give, whatever the
// source. InputFailed when the data cannot be read to its end or is not
// one version by the time its last byte is read: what is sealed is one
// version of the data, or nothing.
[[nodiscard]] SealOutcome sealData(SealSource& source, ContainerWriter& writer,
                                   const OperationSettings& settings, const DataProgress& progress);
