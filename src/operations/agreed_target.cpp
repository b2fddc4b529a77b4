#include "operations/agreed_target.h"

#include "platform/path_kind.h"

TargetUse targetUse(const std::string& target, bool leaveToReplace) {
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
            break;
    }
    return std::nullopt;
}
