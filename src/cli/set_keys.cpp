#include "cli/set_keys.h"

#include "platform/usable_cpu_count.h"

std::unique_ptr<KeyDerivations> keysOfSet(const CommandLine& commandLine,
                                          const std::vector<bool>& refused,
                                          const OperationSettings& settings,
                                          const LockedText& password) {
    if (commandLine.files.size() < 2) return nullptr;
    return std::make_unique<KeyDerivations>(
        commandLine.command == Command::Encrypt
            ? KeyDerivations::newHeaders(refused, settings.cost)
            : KeyDerivations::headersOf(commandLine.files, refused),
        password, usableCpuCount());
}
