/*
 * Starts key derivation for a set, where it is the files still to be worked on that count, not
 * those named.
 */
#include "cli/set_keys.h"

#include <algorithm>

#include "platform/usable_cpu_count.h"

std::unique_ptr<KeyDerivations> keysOfSet(const CommandLine& commandLine,
                                          const std::vector<bool>& leftOut,
                                          const OperationSettings& settings,
                                          const LockedText& password) {
    // Of three files with two left out, one remains: the result is null, and runCommandLine hands
    // its operation no derived keys.
    if (std::count(leftOut.begin(), leftOut.end(), false) < 2) return nullptr;
    return std::make_unique<KeyDerivations>(
        commandLine.command == Command::Encrypt
            ? KeyDerivations::newHeaders(leftOut, settings.cost)
            : KeyDerivations::headersOf(commandLine.files, leftOut),
        password, usableCpuCount());
}
