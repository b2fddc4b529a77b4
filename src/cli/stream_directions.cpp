#include "cli/stream_directions.h"

#include <algorithm>

#include "cli/output_target.h"
#include "cli/phrases.h"
#include "platform/path_kind.h"

std::optional<std::string> streamRefusal(const CommandLine& commandLine) {
    const std::vector<std::string>& files = commandLine.files;
    const bool fromStandardInput =
        std::find(files.begin(), files.end(), STANDARD_STREAM) != files.end();
    if (fromStandardInput && files.size() > 1) return say(STANDARD_INPUT_ALONE);
    switch (commandLine.command) {
        case Command::Encrypt:
            if (commandLine.output == STANDARD_STREAM) return say(ENCRYPT_NOT_TO_STANDARD_OUTPUT);
            if (!fromStandardInput) return std::nullopt;
            // A folder would take an output named after "-".
            if (!commandLine.output || commandLine.output->empty() ||
                namesFolderByForm(*commandLine.output) || leadsToFolder(*commandLine.output)) {
                return say(ENCRYPT_STANDARD_INPUT_NEEDS_OUTPUT);
            }
            // The password is typed on the terminal, which is asked by
            // name, or read from a file.
            if (commandLine.passwordSource == PasswordSource::StandardInput) {
                return say(STANDARD_INPUT_HOLDS_THE_DATA);
            }
            return std::nullopt;
        case Command::Decrypt:
            if (!fromStandardInput) return std::nullopt;
            return say(DECRYPT_NOT_FROM_STANDARD_INPUT);
        case Command::Verify:
            if (!fromStandardInput) return std::nullopt;
            return say(VERIFY_NOT_FROM_STANDARD_INPUT);
    }
    return std::nullopt;
}
