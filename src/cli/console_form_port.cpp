#include "cli/console_form_port.h"

#include "cli/command_line.h"
#include "cli/output_target.h"
#include "cli/phrases.h"
#include "cli/terminal_quoting.h"
#include "console/data_streams.h"
#include "console/standard_streams.h"
#include "console/terminal_width.h"
#include "operations/path_parts.h"
#include "operations/program_title.h"
#include "platform/failure_reason.h"

ConsoleFormPort::ConsoleFormPort(const std::string& file, const std::string& target, bool force,
                                 const EnteredPasswords& entered, std::optional<PlaceInRun> place,
                                 RunOutcome& run)
    : file_(file), target_(target), force_(force), entered_(entered), run_(run) {
    forgetFailedCall();
    if (place) {
        place_.append("[").append(std::to_string(place->number)).append("/");
        place_.append(std::to_string(place->count)).append("]");
    }
    if (standardErrorIsTerminal() && !run_.quiet()) {
        progress_.emplace(writeStandardError, standardErrorColumns);
    }
}

ExitStatus ConsoleFormPort::status() const {
    if (failed_) return *failed_;
    return succeeded_ ? ExitStatus::Done : ExitStatus::OtherFailure;
}

bool ConsoleFormPort::passwordOpened() const {
    return succeeded_ || failure_ == Failure::Tampered ||
           failure_ == Failure::DecryptedFileNotCreated;
}

// A decryption that checked the whole file first writes in its second pass;
// one that checks as it goes decrypts.
void ConsoleFormPort::setTitle(const std::string& title) {
    pass_ = title == ENCRYPTING_TITLE   ? &PASS_ENCRYPTING
            : title == CHECKING_TITLE   ? &PASS_CHECKING
            : title == DECRYPTING_TITLE ? (checked_ ? &PASS_WRITING : &PASS_DECRYPTING)
                                        : nullptr;
    if (progress_ && pass_) progress_->setLabel({say(*pass_), place_, fileNamePart(file_)});
}

void ConsoleFormPort::showProgress(const Progress& progress) {
    if (progress.state == Progress::State::Partial && pass_ == &PASS_CHECKING) checked_ = true;
    if (progress_) progress_->show(progress);
}

void ConsoleFormPort::fail(const std::string& text) {
    const std::optional<Failure> failure = failureOfMessage(text);
    failure_ = failure;
    failed_ = failure ? statusOf(*failure) : ExitStatus::OtherFailure;
    // Whoever read the data chose to read no further: the status says the
    // run did not give it all, and nothing is said on the terminal.
    if (target_ == STANDARD_STREAM && standardOutputReaderGone()) return;
    std::string line = say(ABOUT_FILE, {file_}) + quotedForTerminal(text);
    if (failure && failureHasSystemReason(*failure)) line = withSystemReason(std::move(line));
    complain(line);
    if (failure != Failure::WrongPassword) return;
    if (run_.passwordOpenedAny()) {
        sayHeaderMayBeDamaged(file_);
    } else {
        run_.doubt(file_);
    }
}

void ConsoleFormPort::showMessageBox(const std::string& text, MessageKind kind,
                                     const std::string&) {
    switch (kind) {
        case MessageKind::Error:
            fail(text);
            return;
        case MessageKind::Success:
            succeeded_ = true;
            // Standard output that holds the data takes nothing else.
            if (target_ == STANDARD_STREAM || run_.quiet()) return;
            break;
        case MessageKind::Plain:
            break;
    }
    writeStandardOutput(quotedForTerminal(text) + "\n");
}

// Asked again, as the target may have appeared since the run began.
std::optional<SaveChoice> ConsoleFormPort::runSaveDialog(const SaveDialogPreset&) {
    if (const std::optional<std::string> refusal = targetRefusal(target_, force_)) {
        failed_ = ExitStatus::ReadOrWrite;
        complain(*refusal);
        return std::nullopt;
    }
    // Leave only with --force: a file that appears at the target from now
    // on is not one the user agreed to replace.
    return SaveChoice{target_, force_};
}
