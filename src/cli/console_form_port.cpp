#include "console_form_port.h"

#include "operations/notify.h"
#include "output_beside.h"
#include "output_target.h"
#include "platform/standard_streams.h"

ConsoleFormPort::ConsoleFormPort(const CommandLine& commandLine, const EnteredPasswords& entered)
    : commandLine_(commandLine), entered_(entered) {
    if (standardErrorIsTerminal()) progress_.emplace(writeStandardError);
}

void ConsoleFormPort::showProgress(const Progress& progress) {
    if (progress_) progress_->show(progress);
}

void ConsoleFormPort::showMessageBox(const std::string& text, unsigned flags, const std::string&) {
    if (flags == messageFlags(MessageKind::Error)) {
        failed_ = true;
        writeStandardError(text + "\n");
        return;
    }
    if (flags == messageFlags(MessageKind::Success)) succeeded_ = true;
    writeStandardOutput(text + "\n");
}

// Asked again, as the target may have appeared since the run began.
std::optional<std::string> ConsoleFormPort::runSaveDialog(const SaveDialogPreset& preset) {
    const std::string target =
        commandLine_.output.value_or(outputBeside(commandLine_.file, preset.fileName));
    if (const std::optional<std::string> refusal = targetRefusal(target, commandLine_.force)) {
        failed_ = true;
        writeStandardError(*refusal);
        return std::nullopt;
    }
    return target;
}
