#pragma once

#include "container/header.h"
#include "operations/form_port.h"

// Turns the file named in the path box into an encrypted file at a place the
// user confirms. Runs on a worker thread; every outcome goes through notify.
class EncryptOperation {
  public:
    explicit EncryptOperation(FormPort& port, KdfCost cost = KdfCost::standard())
        : port_(port), cost_(cost) {}
    void run();

  private:
    void encrypt();

    FormPort& port_;
    KdfCost cost_;
};
