#include "operations/agreed_target.h"

#include "platform/path_kind.h"

std::optional<ExistingTarget> agreedTarget(const std::string& output) {
    switch (pathKind(output)) {
        case PathKind::Missing:
            return ExistingTarget::Keep;
        case PathKind::RegularFile:
        case PathKind::SymbolicLink:
            return ExistingTarget::Replace;
        case PathKind::Other:
            break;
    }
    return std::nullopt;
}
