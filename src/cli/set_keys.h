#pragma once

#include <memory>

#include "cli/command_line.h"
#include "pipeline/key_derivations.h"
#include "pipeline/operation_settings.h"
#include "platform/locked_text.h"

// The key derivations of a run of several files, begun now: a new header
// for each file to encrypt, the header that each file to decrypt or verify
// begins with. Nothing for a run of one file, which derives its own keys.
std::unique_ptr<KeyDerivations> keysOfSet(const CommandLine& commandLine,
                                          const OperationSettings& settings,
                                          const LockedText& password);
