#include "cli/run_command_line.h"

#include <algorithm>

#include "cli/console_events.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/input_failures.h"
#include "cli/outcome_words.h"
#include "cli/output_target.h"
#include "cli/password_entry.h"
#include "cli/phrases.h"
#include "cli/run_refusals.h"
#include "cli/set_keys.h"
#include "cli/standard_data.h"
#include "cli/stream_directions.h"
#include "console/standard_streams.h"
#include "operations/agreed_target.h"
#include "operations/direct_operations.h"
#include "operations/encryption.h"
#include "operations/messages.h"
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
void decryptToStandardOutput(const std::string& file, const LockedText& password,
                             const OperationSettings& settings, ConsoleEvents& events) {
    StandardOutputData data;
    decryptToStream(file, data, password, settings, events);
    if (events.status() != ExitStatus::Done && data.written() > 0 && !standardOutputReaderGone()) {
        complain(say(STANDARD_OUTPUT_INCOMPLETE, {std::to_string(data.written())}));
    }
}

// What may stand at the target once the password is entered, which may have
// taken a while: a file that appeared meanwhile is refused, as at the start,
// and one that appears from now on is not one the user agreed to replace.
// Nothing, said, when the output may not go there.
std::optional<ExistingTarget> targetNow(const std::string& target, bool force,
                                        ConsoleEvents& events) {
    if (const std::optional<std::string> refusal = targetRefusal(target, force)) {
        complain(*refusal);
        events.refused();
        return std::nullopt;
    }
    return agreedTarget(SaveChoice{target, force});
}

// The same operations as the window's, on this thread: their checks and
// messages are the program's own. The output stands in the arguments before
// the run begins, so a decryption into a file reads its container once.
void runOperation(Command command, const OperationSettings& settings, const std::string& file,
                  const std::string& target, bool force, const LockedText& password,
                  ConsoleEvents& events, const DerivedKeys* derived) {
    if (command == Command::Verify) return verifyFile(file, password, settings, derived, events);
    if (target == STANDARD_STREAM) return decryptToStandardOutput(file, password, settings, events);
    const std::optional<ExistingTarget> existing = targetNow(target, force, events);
    if (!existing) return;
    if (command == Command::Decrypt) {
        return decryptFileTo(file, target, *existing, password, settings, derived, events);
    }
    if (file != STANDARD_STREAM) {
        return encryptFileTo(file, target, *existing, password, settings, derived, events);
    }
    StandardInputData data;
    encryptStreamTo(data, target, *existing, password, settings, events);
}

// The window's checks of what was typed, made once for the whole run, as
// they hold for every file alike.
bool passwordsAccepted(const CommandLine& commandLine, const EnteredPasswords& entered) {
    const std::optional<Failure> problem = typedPasswordsProblem(
        entered.password,
        commandLine.command == Command::Encrypt ? entered.confirm : entered.password);
    if (problem) complain(failureWords(*problem));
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
    // second: an input that cannot be worked on fails at once, as it would
    // have after the password, and the others go on; a run refused for any
    // of its outputs writes none of them, and ends as refused whatever its
    // inputs came to: nothing was done.
    RunOutcome outcome(commandLine.quiet);
    const bool verify = commandLine.command == Command::Verify;
    std::vector<bool> leftOut;
    for (const std::optional<InputFailure>& failure : inputFailures(commandLine)) {
        leftOut.push_back(failure.has_value());
        if (!failure) continue;
        complain(failure->line);
        outcome.add(failure->status, false);
    }
    if (std::find(leftOut.begin(), leftOut.end(), false) == leftOut.end()) {
        return exitWith(outcome.finish(verify));
    }
    const OutputTargets targets = outputTargets(commandLine, leftOut);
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
    const std::size_t count = commandLine.files.size();
    // The files go one after another; their keys are derived side by side.
    const std::unique_ptr<KeyDerivations> derivations =
        keysOfSet(commandLine, leftOut, settings, entered.password);
    for (std::size_t i = 0; i < count; ++i) {
        if (leftOut[i]) continue;
        const std::optional<PlaceInRun> place =
            count > 1 ? std::optional(PlaceInRun{i + 1, count}) : std::nullopt;
        const std::string& target = targets.paths.empty() ? noTarget : targets.paths[i];
        ConsoleEvents events(commandLine.files[i], target, place, outcome);
        const std::unique_ptr<DerivedKeys> derived = derivations ? derivations->take(i) : nullptr;
        runOperation(commandLine.command, settings, commandLine.files[i], target, commandLine.force,
                     entered.password, events, derived.get());
        outcome.add(events.status(), events.passwordOpened());
    }
    return exitWith(outcome.finish(verify));
}
