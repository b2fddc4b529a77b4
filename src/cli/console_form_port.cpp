#include "cli/console_form_port.h"

#include "cli/output_target.h"
#include "console/standard_streams.h"
#include "operations/notify.h"

ConsoleFormPort::ConsoleFormPort(const CommandLine& commandLine, const EnteredPasswords& entered)
    : commandLine_(commandLine), entered_(entered) {
    if (standardErrorIsTerminal()) progress_.emplace(writeStandardError);
}

void ConsoleFormPort::showProgress(const Progress& progress) {
    if (progress_) progress_->show(progress);
}

// Errors go to standard error, everything else to standard output.
void ConsoleFormPort::showMessageBox(const std::string& text, MessageKind kind,
                                     const std::string&) {
    switch (kind) {
        case MessageKind::Error:
            failed_ = true;
            writeStandardError(text + "\n");
            return;
        case MessageKind::Success:
            succeeded_ = true;
            break;
        case MessageKind::Plain:
            break;
    }
    writeStandardOutput(text + "\n");
}

// Asked again, as the target may have appeared since the run began.
std::optional<std::string> ConsoleFormPort::runSaveDialog(const SaveDialogPreset& preset) {
    const std::string target = commandLine_.output.value_or(suggestedPath(preset));
    if (const std::optional<std::string> refusal = targetRefusal(target, commandLine_.force)) {
        failed_ = true;
        writeStandardError(*refusal);
        return std::nullopt;
    }
    return target;
}
