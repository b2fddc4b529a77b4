#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/exit_status.h"

// What the files of one run have come to, as its end tells it: the exit
// status, and for a set to verify how many were sound. It also keeps what
// one file's message may depend on: whether the run's password opened any
// container, which makes a header that does not open under it as likely
// damaged as a wrong password.
class RunOutcome {
  public:
    explicit RunOutcome(bool quiet) : quiet_(quiet) {}

    bool quiet() const { return quiet_; }

    // A file whose operation ran, and whether the password opened it.
    void add(ExitStatus status, bool passwordOpened);

    bool passwordOpenedAny() const { return passwordOpened_; }
    // A file whose header did not open under the password before any other
    // file did: said of once the run is over, if one does.
    void doubt(const std::string& file) { doubted_.push_back(file); }

    // Says what is left to say of the files, and what a set's verification
    // found; returns the run's exit status.
    ExitStatus finish(bool verified);

  private:
    bool quiet_;
    ExitStatus status_ = ExitStatus::Done;
    std::size_t sound_ = 0;
    std::size_t failed_ = 0;
    bool passwordOpened_ = false;
    std::vector<std::string> doubted_;
};

// The line said of a file whose header did not open under a password that
// opened another file of the run.
void sayHeaderMayBeDamaged(const std::string& file);
