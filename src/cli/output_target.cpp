#include "cli/output_target.h"

#include "cli/phrases.h"
#include "cli/restored_name.h"
#include "console/device_names.h"
#include "operations/agreed_target.h"
#include "operations/path_parts.h"
#include "platform/folder_access.h"
#include "platform/folder_of.h"
#include "platform/name_fits.h"
#include "platform/path_kind.h"
#include "platform/path_separator.h"

namespace {

std::string inFolder(const std::string& folder, const std::string& name) {
    if (namesFolderByForm(folder)) return folder + name;
    return folder + PATH_SEPARATOR + name;
}

// Why -o does not name a folder that outputs can go into, or nothing when
// it does; `why` says why it had to, where its form did not.
std::optional<std::string> notAFolder(const std::string& output, const Phrase* why) {
    std::error_code reason;
    std::string line;
    switch (folderAccess(output, reason)) {
        case FolderAccess::Writable:
            return std::nullopt;
        case FolderAccess::Missing:
            line = say(FOLDER_MISSING, {output});
            break;
        case FolderAccess::NotAFolder:
            line = say(NOT_A_FOLDER, {output});
            break;
        case FolderAccess::NotWritable:
            return withSystemReason(say(FOLDER_NOT_WRITABLE, {output}), reason);
    }
    return why ? line + say(*why) : line;
}

// The folder that the outputs go into, when -o names one: by being one,
// by its form, or because the run needs one; a refusal when it must be one
// and is not.
struct Folder {
    std::optional<std::string> path;
    std::optional<std::string> refusal;
};

Folder outputFolder(const CommandLine& commandLine) {
    if (!commandLine.output || *commandLine.output == STANDARD_STREAM) return {};
    const std::string& output = *commandLine.output;
    const Phrase* why = nullptr;
    if (!leadsToFolder(output) && !namesFolderByForm(output)) {
        if (commandLine.files.size() > 1) {
            why = &SEVERAL_FILES_NEED_A_FOLDER;
        } else if (commandLine.restoreNames) {
            why = &RESTORED_NAMES_NEED_A_FOLDER;
        } else if (commandLine.suffix) {
            why = &SUFFIXED_NAMES_NEED_A_FOLDER;
        } else {
            return {};  // the one output itself
        }
    }
    if (std::optional<std::string> refusal = notAFolder(output, why)) return {{}, refusal};
    return {output, {}};
}

// The name of the output in a folder, or why there is none.
std::optional<std::string> nameInFolder(const CommandLine& commandLine, const std::string& file,
                                        std::string& name) {
    const std::string fileName = fileNamePart(file);
    if (commandLine.restoreNames) {
        const std::optional<std::string> restored = restoredName(fileName);
        if (!restored) return say(NO_NAME_TO_RESTORE, {file});
        name = *restored;
        return std::nullopt;
    }
    if (commandLine.suffix && commandLine.command == Command::Encrypt) {
        name = fileName + ADDED_SUFFIX;
        return std::nullopt;
    }
    if (commandLine.suffix) {
        const std::optional<std::string> less = nameLessSuffix(fileName);
        if (!less) return say(NO_SUFFIX_TO_TAKE_OFF, {file});
        name = *less;
        return std::nullopt;
    }
    name = suggestOutputName(
        fileName, commandLine.command == Command::Encrypt ? ENCRYPTED_PREFIX : DECRYPTED_PREFIX);
    return std::nullopt;
}

}  // namespace

bool namesFolderByForm(const std::string& output) {
    return !output.empty() && isPathSeparator(output.back());
}

OutputTargets outputTargets(const CommandLine& commandLine, const std::vector<bool>& leftOut) {
    OutputTargets targets;
    if (commandLine.command == Command::Verify) return targets;
    if (commandLine.output == STANDARD_STREAM && commandLine.files.size() > 1) {
        targets.refusals.push_back(say(STANDARD_OUTPUT_ALONE));
        return targets;
    }
    const Folder folder = outputFolder(commandLine);
    if (folder.refusal) {
        targets.refusals.push_back(*folder.refusal);
        return targets;
    }
    for (std::size_t i = 0; i < commandLine.files.size(); ++i) {
        const std::string& file = commandLine.files[i];
        std::string target;
        if (leftOut[i]) {
            // No output, and so no reason to refuse one.
        } else if (folder.path || !commandLine.output) {
            std::string name;
            if (std::optional<std::string> refusal = nameInFolder(commandLine, file, name)) {
                targets.refusals.push_back(std::move(*refusal));
                continue;
            }
            target = folder.path ? inFolder(*folder.path, name) : folderOf(file) + name;
        } else {
            target = *commandLine.output;
        }
        targets.paths.push_back(std::move(target));
    }
    if (!targets.refusals.empty()) targets.paths.clear();
    return targets;
}

std::optional<std::string> nameRefusal(const std::string& target) {
    if (pathNamesDevice(target)) return say(OUTPUT_NAMES_A_DEVICE, {target});
    if (takesTemporaryName(target)) return say(OUTPUT_TAKES_TEMPORARY_NAME, {target});
    return std::nullopt;
}

std::optional<std::string> targetRefusal(const std::string& target, bool force) {
    if (!nameFitsItsFolder(target)) return say(NAME_TOO_LONG, {target});
    switch (targetUse(target, force)) {
        case TargetUse::Free:
        case TargetUse::Replace:
            return std::nullopt;
        case TargetUse::NeedsLeave:
            return say(OUTPUT_EXISTS, {target});
        case TargetUse::TemporaryName:
            return say(OUTPUT_TAKES_TEMPORARY_NAME, {target});
        case TargetUse::Never:
            break;
    }
    return say(OUTPUT_NEVER_REPLACED, {target});
}

std::optional<std::string> folderRefusal(const std::string& target) {
    const std::string folder = folderOf(target);
    std::error_code reason;
    switch (folderAccess(folder, reason)) {
        case FolderAccess::Writable:
            return std::nullopt;
        case FolderAccess::Missing:
            return say(FOLDER_OF_OUTPUT_MISSING, {folder, target});
        case FolderAccess::NotAFolder:
            return say(NOT_A_FOLDER, {folder});
        case FolderAccess::NotWritable:
            break;
    }
    return withSystemReason(say(FOLDER_NOT_WRITABLE, {folder.empty() ? "." : folder}), reason);
}
