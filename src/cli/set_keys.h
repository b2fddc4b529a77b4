#pragma once

#include <memory>
#include <vector>

#include "cli/command_line.h"
#include "pipeline/key_derivations.h"
#include "pipeline/operation_settings.h"
#include "platform/locked_text.h"

// The key derivations of a run of several files, begun now: a new header
// for each file to encrypt, the header that each file to decrypt or verify
// begins with, none for a file left out. Nothing for a run of one file to
// work on, which derives its own keys.
std::unique_ptr<KeyDerivations> keysOfSet(const CommandLine& commandLine,
                                          const std::vector<bool>& leftOut,
                                          const OperationSettings& settings,
                                          const LockedText& password);
