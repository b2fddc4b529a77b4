#pragma once

#include <optional>
#include <string>

#include "container/byte_source.h"
#include "container/derived_keys.h"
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
// nothing is written anywhere and its success is said as such. Into a
// stream, given to the operation, for a front end that writes the data to a
// pipe, where nothing can be taken back: the data is checked first, keeping
// none of it, then read again and written to the stream in order, with no
// dialog.
enum class OutputChosen { AfterCheck, BeforeCheck, Never, IntoStream };

// Checks the encrypted file named in the path box and writes its data back
// out at a place the user confirms. Runs on a worker thread.
class DecryptOperation {
  public:
    // With keys derived ahead for the file's header under the password the
    // port gives, when there are some: a run of several files derives them
    // side by side.
    DecryptOperation(FormPort& port, const OperationSettings& settings,
                     OutputChosen chosen = OutputChosen::AfterCheck,
                     const DerivedKeys* derived = nullptr)
        : port_(port), settings_(settings), chosen_(chosen), derived_(derived) {}
    // The stream must outlive the operation; it takes the data in order.
    DecryptOperation(FormPort& port, const OperationSettings& settings, ByteSink& stream)
        : port_(port), settings_(settings), chosen_(OutputChosen::IntoStream), stream_(&stream) {}
    void run();

  private:
    void decrypt();
    // What failed, or nothing once the output is in place. The container
    // is the file at `path`.
    std::optional<Failure> decryptInto(ContainerFile& container, const std::string& path,
                                       const RecordsHead& head, const std::string& output,
                                       ExistingTarget existing, OperationProgress& progress);
    std::optional<Failure> decryptIntoStream(ContainerFile& container, const RecordsHead& head,
                                             OperationProgress& progress);

    FormPort& port_;
    OperationSettings settings_;
    OutputChosen chosen_;
    ByteSink* stream_ = nullptr;  // into a stream
    const DerivedKeys* derived_ = nullptr;
};
