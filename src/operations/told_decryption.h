#pragma once

#include "container/derived_keys.h"
#include "operations/decryption.h"
#include "operations/operation_events.h"
#include "operations/operation_progress.h"
#include "platform/locked_text.h"

// The first steps of a decryption as every front end takes them, what ends
// them told as the window has always shown it.

// Opens it under the password, wiped once it opened, and says that the data
// is being checked. False when it did not open, which is told; a file found
// tampered with then has the stage done after its message.
[[nodiscard]] bool openedTold(Decryption& decryption, LockedText& password,
                              const DerivedKeys* derived, OperationEvents& events,
                              OperationProgress& progress);

// Checks it whole. False when its data did not prove sound, or the check
// was stopped, which is told, and the stage done after it.
[[nodiscard]] bool checkedTold(Decryption& decryption, const OperationSettings& settings,
                               OperationEvents& events, OperationProgress& progress);
