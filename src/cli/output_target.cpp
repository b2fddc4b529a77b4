#include "cli/output_target.h"

#include "operations/agreed_target.h"
#include "operations/path_parts.h"

std::string outputTarget(const CommandLine& commandLine) {
    if (commandLine.output) return *commandLine.output;
    const std::string& prefix =
        commandLine.command == Command::Encrypt ? ENCRYPTED_PREFIX : DECRYPTED_PREFIX;
    return suggestedPath(savePreset(commandLine.file, prefix));
}

std::optional<std::string> targetRefusal(const std::string& target, bool force) {
    switch (targetUse(target, force)) {
        case TargetUse::Free:
        case TargetUse::Replace:
            return std::nullopt;
        case TargetUse::NeedsLeave:
            return "morvane-cli: “" + target + "” exists; use --force to replace it\n";
        case TargetUse::Never:
            break;
    }
    return "morvane-cli: “" + target + "” is not a regular file; it is never replaced\n";
}
