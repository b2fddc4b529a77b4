#pragma once

#include "operations/form_port.h"
#include "pipeline/byte_stream.h"
#include "pipeline/operation_settings.h"

// Turns the file named in the path box into an encrypted file at a place the
// user confirms. Runs on a worker thread; every outcome goes through notify.
class EncryptOperation {
  public:
    EncryptOperation(FormPort& port, const OperationSettings& settings)
        : port_(port), settings_(settings) {}
    // The data from a stream, read to its end, instead of the path box's
    // file. The stream must outlive the operation.
    EncryptOperation(FormPort& port, const OperationSettings& settings, ByteStream& input)
        : port_(port), settings_(settings), stream_(&input) {}
    void run();

  private:
    void encrypt();

    FormPort& port_;
    OperationSettings settings_;
    ByteStream* stream_ = nullptr;
};
