#pragma once

#include <string>

#include "container/byte_source.h"
#include "container/derived_keys.h"
#include "operations/operation_events.h"
#include "pipeline/byte_stream.h"
#include "pipeline/operation_settings.h"
#include "platform/files.h"
#include "platform/locked_text.h"

// The operations run straight through, for a front end that has every
// answer before they start (morvane-cli): the output, whether it may
// replace what is there, and a password already checked. There is no
// dialog; the events are the window's operations' own, their end included.
// Each takes keys derived ahead for its file when there are some: a run of
// several files derives them side by side. The password is wiped as soon
// as the keys are derived.

// Seals the file at `file` into a new container at `output`.
void encryptFileTo(const std::string& file, const std::string& output, ExistingTarget existing,
                   LockedText password, const OperationSettings& settings,
                   const DerivedKeys* derived, OperationEvents& events);

// Seals the stream, read to its end, into a new container at `output`.
void encryptStreamTo(ByteStream& stream, const std::string& output, ExistingTarget existing,
                     LockedText password, const OperationSettings& settings,
                     OperationEvents& events);

// Decrypts the container at `file` into `output` in one reading, checked as
// it goes: the output is put in place only if every byte proved sound.
void decryptFileTo(const std::string& file, const std::string& output, ExistingTarget existing,
                   LockedText password, const OperationSettings& settings,
                   const DerivedKeys* derived, OperationEvents& events);

// Checks the container at `file` whole, keeping none of its data, then reads
// it again into the stream, which takes only what was checked.
void decryptToStream(const std::string& file, ByteSink& stream, LockedText password,
                     const OperationSettings& settings, OperationEvents& events);

// Checks the container at `file` whole, writing nothing anywhere.
void verifyFile(const std::string& file, LockedText password, const OperationSettings& settings,
                const DerivedKeys* derived, OperationEvents& events);
