#pragma once

#include "operations/form_port.h"
#include "pipeline/operation_settings.h"

class OperationEvents;

// Turns the file named in the path box into an encrypted file at a place the
// user confirms in the save dialog. Runs on a worker thread; every outcome
// is shown on the window.
class EncryptOperation {
  public:
    EncryptOperation(FormPort& port, const OperationSettings& settings)
        : port_(port), settings_(settings) {}
    void run();

  private:
    void encrypt(const std::string& path, OperationEvents& events);

    FormPort& port_;
    OperationSettings settings_;
};
