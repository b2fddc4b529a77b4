#include "cli/run_command_line.h"

#include "cli/console_form_port.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/output_target.h"
#include "cli/password_entry.h"
#include "cli/phrases.h"
#include "cli/run_refusals.h"
#include "cli/set_keys.h"
#include "cli/standard_data.h"
#include "cli/stream_directions.h"
#include "console/standard_streams.h"
#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "pipeline/operation_settings.h"

namespace {

int exitWith(ExitStatus status) {
    return static_cast<int>(status);
}

// The reason on a line of its own, where a terminal of any height shows it,
// and the usage below it, rather than the whole help.
int usageError(const UsageError& error) {
    if (!error.reason.empty()) complain(error.reason);
    writeStandardError(say(USAGE_LINES) + say(SEE_HELP));
    return exitWith(ExitStatus::Refused);
}

// What the reader of standard output got before the run failed is a part of
// the data: it has to know not to take it for the whole, unless it is the
// reader that went.
void decryptToStandardOutput(const OperationSettings& settings, ConsoleFormPort& port) {
    StandardOutputData data;
    DecryptOperation(port, settings, data).run();
    if (port.status() != ExitStatus::Done && data.written() > 0 && !standardOutputReaderGone()) {
        complain(say(STANDARD_OUTPUT_INCOMPLETE, {std::to_string(data.written())}));
    }
}

// The same operations as the window's, on this thread: their checks and
// messages are the program's own. The output stands in the arguments before
// the run begins, so a decryption into a file reads its container once.
void runOperation(Command command, const OperationSettings& settings, const std::string& file,
                  const std::string& target, ConsoleFormPort& port, const DerivedKeys* derived) {
    switch (command) {
        case Command::Encrypt:
            if (file == STANDARD_STREAM) {
                StandardInputData data;
                EncryptOperation(port, settings, data).run();
            } else {
                EncryptOperation(port, settings, derived).run();
            }
            return;
        case Command::Decrypt:
            if (target == STANDARD_STREAM) return decryptToStandardOutput(settings, port);
            DecryptOperation(port, settings, OutputChosen::BeforeCheck, derived).run();
            return;
        case Command::Verify:
            DecryptOperation(port, settings, OutputChosen::Never, derived).run();
            return;
    }
}

// The window's checks of what was typed, made once for the whole run, as
// they hold for every file alike.
bool passwordsAccepted(const CommandLine& commandLine, const EnteredPasswords& entered) {
    std::optional<Failure> problem;
    if (entered.password.empty()) {
        problem = Failure::EmptyPassword;
    } else if (commandLine.command == Command::Encrypt && entered.password != entered.confirm) {
        problem = Failure::PasswordsDiffer;
    }
    if (problem) complain(failureMessage(*problem));
    return !problem;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& arguments) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        writeStandardOutput(helpText());
        return exitWith(ExitStatus::Done);
    }
    if (std::holds_alternative<VersionRequest>(parsed)) {
        writeStandardOutput(VERSION_LINE);
        return exitWith(ExitStatus::Done);
    }
    if (const UsageError* error = std::get_if<UsageError>(&parsed)) return usageError(*error);
    const CommandLine& commandLine = std::get<CommandLine>(parsed);

    if (const std::optional<std::string> refusal = streamRefusal(commandLine)) {
        complain(*refusal);
        return exitWith(ExitStatus::Refused);
    }
    // Before the password is asked for and the key derived, which takes a
    // second: a run refused for any of its files writes none of them.
    const OutputTargets targets = outputTargets(commandLine);
    const std::vector<std::string> refusals =
        targets.refusals.empty() ? runRefusals(commandLine, targets.paths) : targets.refusals;
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals) complain(refusal);
        return exitWith(ExitStatus::Refused);
    }

    // Asked once for the whole run; every file still gets a salt and keys of
    // its own.
    EnteredPasswords entered;
    if (!enterPasswords(commandLine, entered) || !passwordsAccepted(commandLine, entered)) {
        return exitWith(ExitStatus::Refused);
    }
    OperationSettings settings = OperationSettings::standard();
    if (commandLine.threads != 0) settings.threads = commandLine.threads;
    const std::string noTarget;
    RunOutcome outcome(commandLine.quiet);
    const std::size_t count = commandLine.files.size();
    // The files go one after another; their keys are derived side by side.
    const std::unique_ptr<KeyDerivations> derivations =
        keysOfSet(commandLine, settings, entered.password);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<PlaceInRun> place =
            count > 1 ? std::optional(PlaceInRun{i + 1, count}) : std::nullopt;
        const std::string& target = targets.paths.empty() ? noTarget : targets.paths[i];
        ConsoleFormPort port(commandLine.files[i], target, commandLine.force, entered, place,
                             outcome);
        const std::unique_ptr<DerivedKeys> derived = derivations ? derivations->take(i) : nullptr;
        runOperation(commandLine.command, settings, commandLine.files[i], target, port,
                     derived.get());
        outcome.add(port.status(), port.passwordOpened());
    }
    return exitWith(outcome.finish(commandLine.command == Command::Verify));
}
