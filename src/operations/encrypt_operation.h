#pragma once

#include "operations/form_port.h"
#include "pipeline/operation_settings.h"

// Turns the file named in the path box into an encrypted file at a place the
// user confirms. Runs on a worker thread; every outcome goes through notify.
class EncryptOperation {
  public:
    EncryptOperation(FormPort& port, const OperationSettings& settings)
        : port_(port), settings_(settings) {}
    void run();

  private:
    void encrypt();

    FormPort& port_;
    OperationSettings settings_;
};
