#include "cli/run_command_line.h"

#include "cli/console_form_port.h"
#include "cli/output_target.h"
#include "cli/password_entry.h"
#include "console/standard_streams.h"
#include "operations/decrypt_operation.h"
#include "operations/encrypt_operation.h"
#include "pipeline/operation_settings.h"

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

    // Before the password is asked for and the key derived, which takes a
    // second: the common refusal comes at once.
    if (const std::optional<std::string> refusal =
            targetRefusal(outputTarget(commandLine), commandLine.force)) {
        writeStandardError(*refusal);
        return 1;
    }

    EnteredPasswords entered;
    if (!enterPasswords(commandLine, entered)) return 1;
    // The same operations as the window's, on this thread: their checks and
    // messages are the program's own. The output stands in the arguments
    // before the run begins, so a decryption reads its file once.
    ConsoleFormPort port(commandLine, entered);
    OperationSettings settings = OperationSettings::standard();
    if (commandLine.threads != 0) settings.threads = commandLine.threads;
    if (commandLine.command == Command::Encrypt) {
        EncryptOperation(port, settings).run();
    } else {
        DecryptOperation(port, settings, OutputChosen::BeforeCheck).run();
    }
    return port.succeeded() ? 0 : 1;
}
