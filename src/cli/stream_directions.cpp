#include "cli/stream_directions.h"

#include <algorithm>

#include "cli/output_target.h"

std::optional<std::string> streamRefusal(const CommandLine& commandLine) {
    const std::vector<std::string>& files = commandLine.files;
    const bool fromStandardInput =
        std::find(files.begin(), files.end(), STANDARD_STREAM) != files.end();
    if (fromStandardInput && files.size() > 1) {
        return "morvane-cli: standard input (-) can only be the one FILE of a run\n";
    }
    switch (commandLine.command) {
        case Command::Encrypt:
            if (commandLine.output == STANDARD_STREAM) {
                return "morvane-cli: encrypt cannot write to standard output: a container's "
                       "first segment is written last, in its place at the start, so the output "
                       "must be a file\n";
            }
            if (!fromStandardInput) return std::nullopt;
            if (!commandLine.output || commandLine.output->empty() ||
                namesFolderByForm(*commandLine.output)) {
                return "morvane-cli: encrypt - needs -o OUT, the file to write: data from "
                       "standard input has no name to put an output beside\n";
            }
            if (commandLine.passwordSource != PasswordSource::File) {
                return "morvane-cli: standard input holds the data: take the password from "
                       "--password-file PATH\n";
            }
            return std::nullopt;
        case Command::Decrypt:
            if (!fromStandardInput) return std::nullopt;
            return "morvane-cli: decrypt cannot read standard input: the whole container is "
                   "checked before any of its data is given out, and then read again, so it "
                   "must be a file\n";
        case Command::Verify:
            if (!fromStandardInput) return std::nullopt;
            return "morvane-cli: verify cannot read standard input: a container is checked "
                   "from a file, as decrypt reads it\n";
    }
    return std::nullopt;
}
