#include "cli/console_events.h"

#include "cli/command_line.h"
#include "cli/outcome_words.h"
#include "cli/phrases.h"
#include "console/data_streams.h"
#include "console/standard_streams.h"
#include "console/terminal_width.h"
#include "operations/path_parts.h"
#include "platform/interrupted_line.h"

ConsoleEvents::ConsoleEvents(const std::string& file, const std::string& target,
                             std::optional<PlaceInRun> place, RunOutcome& run)
    : file_(file), target_(target), run_(run) {
    if (place) {
        place_.append("[").append(std::to_string(place->number)).append("/");
        place_.append(std::to_string(place->count)).append("]");
    }
    if (standardErrorIsTerminal() && !run_.quiet()) {
        progress_.emplace(writeStandardError, standardErrorColumns, ProgressLine::Clock::now,
                          setInterruptedLineColumns);
    }
}

ExitStatus ConsoleEvents::status() const {
    if (failed_) return *failed_;
    return succeeded_ ? ExitStatus::Done : ExitStatus::OtherFailure;
}

bool ConsoleEvents::passwordOpened() const {
    return succeeded_ || failure_ == Failure::Tampered ||
           failure_ == Failure::DecryptedFileNotCreated;
}

// A decryption that checked the whole file first writes in its second pass;
// one that checks as it goes decrypts.
void ConsoleEvents::stageReached(Stage stage) {
    switch (stage) {
        case Stage::Checking:
            pass_ = &PASS_CHECKING;
            break;
        case Stage::Encrypting:
            pass_ = &PASS_ENCRYPTING;
            break;
        case Stage::Decrypting:
            pass_ = checked_ ? &PASS_WRITING : &PASS_DECRYPTING;
            break;
        case Stage::Done:
            pass_ = nullptr;
            break;
    }
    if (progress_ && pass_) progress_->setLabel({say(*pass_), place_, fileNamePart(file_)});
}

void ConsoleEvents::progressed(const Progress& progress) {
    if (progress.state == Progress::State::Partial && pass_ == &PASS_CHECKING) checked_ = true;
    if (progress_) progress_->show(progress);
}

void ConsoleEvents::ended(const Outcome& outcome) {
    if (const auto* failed = std::get_if<Failed>(&outcome)) return fail(*failed);
    const auto* succeeded = std::get_if<Succeeded>(&outcome);
    if (!succeeded) return;
    succeeded_ = true;
    // Standard output that holds the data takes nothing else.
    if (target_ == STANDARD_STREAM || run_.quiet()) return;
    writeStandardOutput(successWords(*succeeded) + "\n");
}

// The file the failure concerns, the output where it is one that could
// not be written; in a set, the input it was made from too, since the
// outputs of a set may be named alike.
std::string ConsoleEvents::aboutFileConcerned(const std::string& concerned) const {
    if (concerned.empty() || concerned == file_) return say(ABOUT_FILE, {file_});
    if (place_.empty()) return say(ABOUT_FILE, {concerned});
    return say(ABOUT_OUTPUT_OF, {file_, concerned});
}

void ConsoleEvents::fail(const Failed& failed) {
    failure_ = failed.failure;
    failed_ = statusOf(failed.failure);
    // Whoever read the data chose to read no further: the status says the
    // run did not give it all, and nothing is said on the terminal.
    if (target_ == STANDARD_STREAM && standardOutputReaderGone()) return;
    std::string line = aboutFileConcerned(failed.file) + failureWords(failed.failure);
    if (failureHasSystemReason(failed.failure)) {
        line = withSystemReason(std::move(line), failed.reason);
    }
    complain(line);
    if (failed.failure != Failure::WrongPassword) return;
    if (run_.passwordOpenedAny()) {
        sayHeaderMayBeDamaged(file_);
    } else {
        run_.doubt(file_);
    }
}
