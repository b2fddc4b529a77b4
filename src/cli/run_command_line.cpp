#include "cli/run_command_line.h"

#include <algorithm>

#include "cli/console_form_port.h"
#include "cli/output_target.h"
#include "cli/password_entry.h"
#include "cli/set_keys.h"
#include "cli/standard_data.h"
#include "cli/stream_directions.h"
#include "console/standard_streams.h"
#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "pipeline/operation_settings.h"

namespace {

// What the reader of standard output got before the run failed is a part of
// the data: it has to know not to take it for the whole.
bool decryptToStandardOutput(const OperationSettings& settings, ConsoleFormPort& port) {
    StandardOutputData data;
    DecryptOperation(port, settings, data).run();
    if (!port.succeeded() && data.written() > 0) {
        writeStandardError("morvane-cli: standard output got only " +
                           std::to_string(data.written()) +
                           " bytes of the data; they are incomplete\n");
    }
    return port.succeeded();
}

// The same operations as the window's, on this thread: their checks and
// messages are the program's own. The output stands in the arguments before
// the run begins, so a decryption into a file reads its container once.
bool runOperation(Command command, const OperationSettings& settings, const std::string& file,
                  const std::string& target, ConsoleFormPort& port, const DerivedKeys* derived) {
    switch (command) {
        case Command::Encrypt:
            if (file == STANDARD_STREAM) {
                StandardInputData data;
                EncryptOperation(port, settings, data).run();
            } else {
                EncryptOperation(port, settings, derived).run();
            }
            break;
        case Command::Decrypt:
            if (target == STANDARD_STREAM) return decryptToStandardOutput(settings, port);
            DecryptOperation(port, settings, OutputChosen::BeforeCheck, derived).run();
            break;
        case Command::Verify:
            DecryptOperation(port, settings, OutputChosen::Never, derived).run();
            break;
    }
    return port.succeeded();
}

}  // namespace

int runCommandLine(const std::vector<std::string>& arguments) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        writeStandardOutput(USAGE);
        return 0;
    }
    if (std::holds_alternative<VersionRequest>(parsed)) {
        writeStandardOutput(VERSION_LINE);
        return 0;
    }
    if (const UsageError* error = std::get_if<UsageError>(&parsed)) {
        writeStandardError("morvane-cli: " + error->reason + "\n\n" + USAGE);
        return 1;
    }
    const CommandLine& commandLine = std::get<CommandLine>(parsed);

    if (const std::optional<std::string> refusal = streamRefusal(commandLine)) {
        writeStandardError(*refusal);
        return 1;
    }
    const OutputTargets targets = outputTargets(commandLine);
    if (targets.refusal) {
        writeStandardError(*targets.refusal);
        return 1;
    }
    // Before the password is asked for and the key derived, which takes a
    // second: the common refusal comes at once. A file whose output is
    // refused is left out, and the others go on.
    const std::size_t count = commandLine.files.size();
    std::vector<bool> refused(count, false);
    bool failed = false;
    for (std::size_t i = 0; i < targets.paths.size(); ++i) {
        if (targets.paths[i] == STANDARD_STREAM) continue;
        if (const std::optional<std::string> refusal =
                targetRefusal(targets.paths[i], commandLine.force)) {
            writeStandardError(*refusal);
            refused[i] = failed = true;
        }
    }
    if (std::find(refused.begin(), refused.end(), false) == refused.end()) return 1;

    // Asked once for the whole run; every file still gets a salt and keys of
    // its own.
    EnteredPasswords entered;
    if (!enterPasswords(commandLine, entered)) return 1;
    OperationSettings settings = OperationSettings::standard();
    if (commandLine.threads != 0) settings.threads = commandLine.threads;
    const std::string noTarget;
    // The files go one after another; their keys are derived side by side.
    const std::unique_ptr<KeyDerivations> derivations =
        keysOfSet(commandLine, refused, settings, entered.password);
    for (std::size_t i = 0; i < count; ++i) {
        if (refused[i]) continue;
        const std::optional<PlaceInRun> place =
            count > 1 ? std::optional(PlaceInRun{i + 1, count}) : std::nullopt;
        const std::string& target = targets.paths.empty() ? noTarget : targets.paths[i];
        ConsoleFormPort port(commandLine.files[i], target, commandLine.force, entered, place);
        const std::unique_ptr<DerivedKeys> derived = derivations ? derivations->take(i) : nullptr;
        if (!runOperation(commandLine.command, settings, commandLine.files[i], target, port,
                          derived.get())) {
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
