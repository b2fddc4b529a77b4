#pragma once

#include "operations/form_port.h"
#include "pipeline/operation_settings.h"

class OperationEvents;

// Checks the encrypted file named in the path box, and writes its data back
// out at a place the user then confirms in the save dialog: the data is
// checked before the dialog, keeping none of it, and read again after it
// into the chosen folder. Runs on a worker thread; every outcome is shown
// on the window.
class DecryptOperation {
  public:
    DecryptOperation(FormPort& port, const OperationSettings& settings)
        : port_(port), settings_(settings) {}
    void run();

  private:
    void decrypt(const std::string& path, OperationEvents& events);

    FormPort& port_;
    OperationSettings settings_;
};
