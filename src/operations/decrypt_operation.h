#pragma once

#include "form_port.h"

// Checks the encrypted file named in the path box and writes its data back
// out at a place the user confirms. Runs on a worker thread.
class DecryptOperation {
public:
    explicit DecryptOperation(FormPort& port) : port_(port) {}
    void run();

private:
    FormPort& port_;
};
