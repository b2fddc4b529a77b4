#pragma once

#include <string>

#include "operations/form_port.h"
#include "platform/files.h"

class ContainerReader;
class OperationProgress;
struct RecordsHead;

// Checks the encrypted file named in the path box and writes its data back
// out at a place the user confirms. Runs on a worker thread.
class DecryptOperation {
  public:
    explicit DecryptOperation(FormPort& port) : port_(port) {}
    void run();

  private:
    void decrypt();
    // The message of what failed, or nothing.
    const char* decryptAgainInto(ContainerReader& reader, const RecordsHead& head,
                                 const std::string& output, ExistingTarget existing,
                                 OperationProgress& progress);

    FormPort& port_;
};
