#include "cli/output_target.h"

#include "cli/output_beside.h"
#include "operations/path_parts.h"
#include "platform/path_kind.h"

std::string outputTarget(const CommandLine& commandLine) {
    if (commandLine.output) return *commandLine.output;
    const std::string& prefix =
        commandLine.command == Command::Encrypt ? ENCRYPTED_PREFIX : DECRYPTED_PREFIX;
    return outputBeside(commandLine.file, savePreset(commandLine.file, prefix).fileName);
}

std::optional<std::string> targetRefusal(const std::string& target, bool force) {
    switch (pathKind(target)) {
        case PathKind::Missing:
            return std::nullopt;
        case PathKind::RegularFile:
        case PathKind::SymbolicLink:
            if (force) return std::nullopt;
            return "morvane-cli: “" + target + "” exists; use --force to replace it\n";
        case PathKind::Other:
            break;
    }
    return "morvane-cli: “" + target + "” is not a regular file; it is never replaced\n";
}
