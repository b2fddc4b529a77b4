#include "cli/output_target.h"

#include <map>

#include "operations/agreed_target.h"
#include "operations/path_parts.h"
#include "platform/path_kind.h"
#include "platform/path_separator.h"

namespace {

SaveDialogPreset preset(const CommandLine& commandLine, const std::string& file) {
    const std::string& prefix =
        commandLine.command == Command::Encrypt ? ENCRYPTED_PREFIX : DECRYPTED_PREFIX;
    return savePreset(file, prefix);
}

// The folder that the outputs go into, when -o names one.
std::optional<std::string> outputFolder(const CommandLine& commandLine) {
    if (!commandLine.output) return std::nullopt;
    const std::string& output = *commandLine.output;
    if (commandLine.files.size() == 1 && !namesFolderByForm(output)) return std::nullopt;
    return output;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    if (namesFolderByForm(folder)) return folder + name;
    return folder + PATH_SEPARATOR + name;
}

}  // namespace

bool namesFolderByForm(const std::string& output) {
    return !output.empty() && isPathSeparator(output.back());
}

OutputTargets outputTargets(const CommandLine& commandLine) {
    OutputTargets targets;
    if (commandLine.command == Command::Verify) return targets;
    const std::optional<std::string> folder = outputFolder(commandLine);
    if (folder && !leadsToFolder(*folder)) {
        targets.refusal = "morvane-cli: “" + *folder +
                          "” is not an existing folder (-o names one with several files, or "
                          "with a separator at its end)\n";
        return targets;
    }
    std::map<std::string, const std::string*> writers;
    for (const std::string& file : commandLine.files) {
        const SaveDialogPreset suggested = preset(commandLine, file);
        std::string target = folder               ? inFolder(*folder, suggested.name)
                             : commandLine.output ? *commandLine.output
                                                  : suggestedPath(suggested);
        const auto [earlier, first] = writers.emplace(target, &file);
        if (!first) {
            targets.refusal = "morvane-cli: “" + *earlier->second + "” and “" + file +
                              "” would both be written to “" + target + "”\n";
            return targets;
        }
        targets.paths.push_back(std::move(target));
    }
    return targets;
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
