#pragma once

#include <optional>
#include <string>

#include "container/derived_keys.h"
#include "operations/form_port.h"
#include "operations/messages.h"
#include "pipeline/byte_stream.h"
#include "pipeline/operation_settings.h"
#include "platform/files.h"
#include "platform/locked_text.h"

class OperationProgress;

// Turns the file named in the path box into an encrypted file at a place the
// user confirms. Runs on a worker thread; every outcome goes through notify.
class EncryptOperation {
  public:
    // With keys derived ahead for a new container under the password the
    // port gives, when there are some: a run of several files derives them
    // side by side.
    EncryptOperation(FormPort& port, const OperationSettings& settings,
                     const DerivedKeys* derived = nullptr)
        : port_(port), settings_(settings), derived_(derived) {}
    // The data from a stream, read to its end, instead of the path box's
    // file. The stream must outlive the operation.
    EncryptOperation(FormPort& port, const OperationSettings& settings, ByteStream& input)
        : port_(port), settings_(settings), stream_(&input) {}
    void run();

  private:
    void encrypt();
    // What failed, or nothing once the output is in place.
    std::optional<Failure> encryptInto(const std::string& path, const std::string& output,
                                       ExistingTarget existing, LockedText& password,
                                       OperationProgress& progress);

    FormPort& port_;
    OperationSettings settings_;
    ByteStream* stream_ = nullptr;
    const DerivedKeys* derived_ = nullptr;
};
