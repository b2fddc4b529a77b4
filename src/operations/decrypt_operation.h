#pragma once

#include <optional>
#include <string>

#include "operations/form_port.h"
#include "operations/messages.h"
#include "pipeline/operation_settings.h"
#include "platform/files.h"

class ContainerFile;
class OperationProgress;
struct RecordsHead;

// When the save dialog is asked where the output goes. After the check, as
// the window asks: the data is checked before the dialog, keeping none of
// it, and read again after it into the chosen folder. Before the check, for
// a front end whose answer stands before it starts: the data is then read
// once, checked as it is decrypted into the output's folder. Never, for a
// front end that asks whether a file is sound: the check is the whole run,
// nothing is written anywhere and its success is said as such.
enum class OutputChosen { AfterCheck, BeforeCheck, Never };

// Checks the encrypted file named in the path box and writes its data back
// out at a place the user confirms. Runs on a worker thread.
class DecryptOperation {
  public:
    DecryptOperation(FormPort& port, const OperationSettings& settings,
                     OutputChosen chosen = OutputChosen::AfterCheck)
        : port_(port), settings_(settings), chosen_(chosen) {}
    void run();

  private:
    void decrypt();
    // What failed, or nothing once the output is in place.
    std::optional<Failure> decryptInto(ContainerFile& container, const RecordsHead& head,
                                       const std::string& output, ExistingTarget existing,
                                       OperationProgress& progress);

    FormPort& port_;
    OperationSettings settings_;
    OutputChosen chosen_;
};
