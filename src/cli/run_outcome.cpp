/*
 * Adds up the files' results as they come and speaks for the whole run at its end. Doubted files
 * are named only then, because the password may open a container later in the run.
 */
#include "cli/run_outcome.h"

#include "cli/phrases.h"

void RunOutcome::add(ExitStatus status, bool passwordOpened) {
    status_ = graver(status_, status);
    ++(status == ExitStatus::Done ? sound_ : failed_);
    passwordOpened_ = passwordOpened_ || passwordOpened;
}

void sayHeaderMayBeDamaged(const std::string& file) {
    complain(say(ABOUT_FILE, {file}) + say(HEADER_MAY_BE_DAMAGED));
}

ExitStatus RunOutcome::finish(bool verified) {
    if (passwordOpened_) {
        for (const std::string& file : doubted_) sayHeaderMayBeDamaged(file);
    }
    // Files that failed before their operation were added too, so they count here.
    if (verified && sound_ + failed_ > 1 && !quiet_) {
        complain(say(VERIFY_SUMMARY, {std::to_string(sound_ + failed_), std::to_string(sound_),
                                      std::to_string(failed_)}));
    }
    return status_;
}
