#include "cli/console_form_port.h"

#include "cli/command_line.h"
#include "cli/output_target.h"
#include "console/standard_streams.h"
#include "operations/notify.h"
#include "operations/path_parts.h"
#include "platform/gcc_false_positive.h"

ConsoleFormPort::ConsoleFormPort(const std::string& file, const std::string& target, bool force,
                                 const EnteredPasswords& entered, std::optional<PlaceInRun> place)
    : file_(file), target_(target), force_(force), entered_(entered) {
    std::string label;
    if (place) {
        errorPrefix_ = "morvane-cli: “" + file + "”: ";
        // A literal before a string: GCC 12's false overlap.
        GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
        label = "[" + std::to_string(place->number) + "/" + std::to_string(place->count) + "] " +
                fileNamePart(file) + "  ";
        GCC_FALSE_POSITIVE_END
    }
    if (standardErrorIsTerminal()) {
        progress_.emplace(writeStandardError, ProgressLine::Clock::now, std::move(label));
    }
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
            writeStandardError(errorPrefix_ + text + "\n");
            return;
        case MessageKind::Success:
            succeeded_ = true;
            // Standard output that holds the data takes nothing else.
            if (target_ == STANDARD_STREAM) return;
            break;
        case MessageKind::Plain:
            break;
    }
    writeStandardOutput(text + "\n");
}

// Asked again, as the target may have appeared since the run began.
std::optional<SaveChoice> ConsoleFormPort::runSaveDialog(const SaveDialogPreset&) {
    if (const std::optional<std::string> refusal = targetRefusal(target_, force_)) {
        failed_ = true;
        writeStandardError(*refusal);
        return std::nullopt;
    }
    // Leave only with --force: a file that appears at the target from now
    // on is not one the user agreed to replace.
    return SaveChoice{target_, force_};
}
