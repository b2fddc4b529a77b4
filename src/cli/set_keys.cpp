#include "cli/set_keys.h"

#include <vector>

#include "platform/usable_cpu_count.h"

std::unique_ptr<KeyDerivations> keysOfSet(const CommandLine& commandLine,
                                          const OperationSettings& settings,
                                          const LockedText& password) {
    if (commandLine.files.size() < 2) return nullptr;
    // A run begins only when none of its files is refused.
    const std::vector<bool> refused(commandLine.files.size(), false);
    return std::make_unique<KeyDerivations>(
        commandLine.command == Command::Encrypt
            ? KeyDerivations::newHeaders(refused, settings.cost)
            : KeyDerivations::headersOf(commandLine.files, refused),
        password, usableCpuCount());
}
