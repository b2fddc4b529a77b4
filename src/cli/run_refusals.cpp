#include "cli/run_refusals.h"

#include "cli/output_target.h"
#include "cli/same_files.h"

namespace {

// Why this output may not be written: its folder, then what is at its name.
std::optional<std::string> outputRefusal(const std::string& target, bool force) {
    if (target.empty() || target == STANDARD_STREAM) return std::nullopt;
    if (std::optional<std::string> refusal = folderRefusal(target)) return refusal;
    return targetRefusal(target, force);
}

// Why outputs may not take the names planned for them, one line for each.
std::vector<std::string> nameRefusals(const std::vector<std::string>& targets) {
    std::vector<std::string> refusals;
    for (const std::string& target : targets) {
        if (target.empty() || target == STANDARD_STREAM) continue;
        if (std::optional<std::string> refusal = nameRefusal(target)) {
            refusals.push_back(std::move(*refusal));
        }
    }
    return refusals;
}

}  // namespace

std::vector<std::string> runRefusals(const CommandLine& commandLine,
                                     const std::vector<std::string>& targets) {
    if (std::optional<std::string> refusal = standardOutputRefusal(commandLine)) return {*refusal};
    // A device's name is no file's: two of them are not one file either.
    if (std::vector<std::string> refusals = nameRefusals(targets); !refusals.empty()) {
        return refusals;
    }
    if (std::optional<std::string> refusal = sameFileRefusal(commandLine, targets)) {
        return {*refusal};
    }
    std::vector<std::string> refusals;
    for (const std::string& target : targets) {
        if (std::optional<std::string> refusal = outputRefusal(target, commandLine.force)) {
            refusals.push_back(std::move(*refusal));
        }
    }
    return refusals;
}
