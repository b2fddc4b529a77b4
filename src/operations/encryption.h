#pragma once

#include <optional>
#include <string>

#include "container/derived_keys.h"
#include "operations/operation_events.h"
#include "pipeline/byte_stream.h"
#include "pipeline/operation_settings.h"
#include "platform/files.h"
#include "platform/locked_text.h"

class OperationProgress;

// What is wrong with the typed password and its confirmation, if anything.
std::optional<Failure> typedPasswordsProblem(const LockedText& password, const LockedText& confirm);

// Whether no file to encrypt has this name. A folder is no file, so no file
// of that name exists. Any other thing the name holds, a pipe or a device
// too, exists; what is not a file fails when it is opened, without waiting
// on it.
bool namesNoFile(const std::string& path);

// The steps of an encryption of a file, or of a stream read to its end: the
// input is opened, then sealed into a new container at a target. The window
// asks where the output goes between them; morvane-cli knows it before.
class Encryption {
  public:
    explicit Encryption(std::string path) : path_(std::move(path)) {}
    // The stream must outlive the encryption.
    explicit Encryption(ByteStream& stream) : stream_(&stream) {}

    // Opens the file for reading: why it cannot be read, or nothing. A
    // stream is open.
    [[nodiscard]] std::optional<Failed> open();

    // After open: seals the input, under keys derived from the password (or
    // derived ahead, when there are some), into a new container put in the
    // place of `output`. The password is wiped once the keys are derived,
    // and the input closed before a file of its name may be replaced.
    // Nothing once the output is in place; otherwise its temporary file is
    // gone by the time this returns, before a failure's message is shown: a
    // message box may stay open for long, and the session may end meanwhile.
    [[nodiscard]] std::optional<Ending> encryptInto(const std::string& output,
                                                    ExistingTarget existing, LockedText& password,
                                                    const OperationSettings& settings,
                                                    const DerivedKeys* derived,
                                                    OperationEvents& events,
                                                    OperationProgress& progress);

  private:
    std::string path_;  // the file's; empty for a stream
    std::optional<InputFile> file_;
    ByteStream* stream_ = nullptr;
};
