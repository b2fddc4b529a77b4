#include "operations/agreed_target.h"

#include "operations/path_parts.h"
#include "platform/path_kind.h"
#include "platform/temporary_name.h"

bool takesTemporaryName(const std::string& target) {
    std::string name = fileNamePart(target);
#ifdef _WIN32
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
#endif
    return temporaryFileProcess(name).has_value();
}

TargetUse targetUse(const std::string& target, bool leaveToReplace) {
    if (takesTemporaryName(target)) return TargetUse::TemporaryName;
    switch (pathKind(target)) {
        case PathKind::Missing:
            return TargetUse::Free;
        case PathKind::RegularFile:
        case PathKind::SymbolicLink:
            return leaveToReplace ? TargetUse::Replace : TargetUse::NeedsLeave;
        case PathKind::Other:
            break;
    }
    return TargetUse::Never;
}

std::optional<ExistingTarget> agreedTarget(const SaveChoice& choice) {
    switch (targetUse(choice.path, choice.leaveToReplace)) {
        case TargetUse::Free:
            return ExistingTarget::Keep;
        case TargetUse::Replace:
            return ExistingTarget::Replace;
        case TargetUse::NeedsLeave:
        case TargetUse::Never:
        case TargetUse::TemporaryName:
            break;
    }
    return std::nullopt;
}
