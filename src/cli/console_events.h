#pragma once

#include <cstddef>
#include <optional>

#include "cli/exit_status.h"
#include "cli/phrase.h"
#include "cli/progress_line.h"
#include "cli/run_outcome.h"
#include "operations/operation_events.h"

// Where a file stands in a run of several: its number, from 1, of how many.
struct PlaceInRun {
    std::size_t number;
    std::size_t count;
};

// What the operation on one file of a run tells, as the console says it: a
// success on standard output (unless it holds the data, -o -, or the run is
// quiet), a failure on standard error as `morvane-cli: “FILE”: MESSAGE`,
// with the system's reason after it where a call to the system failed.
// FILE is the one the failure concerns: the output that could not be
// written, or else the input; in a set of several, an output comes after
// its input, `“FILE” → “OUT”: MESSAGE`. The
// stages name the pass that a terminal's line of progress shows on standard
// error, beside the file's place in a set and its name.
class ConsoleEvents final : public OperationEvents {
  public:
    ConsoleEvents(const std::string& file, const std::string& target,
                  std::optional<PlaceInRun> place, RunOutcome& run);

    // How the operation ended: Done when it succeeded.
    ExitStatus status() const;
    // The output was refused before the operation began, and said so.
    void refused() { failed_ = ExitStatus::ReadOrWrite; }
    // Whether the password opened the file's container: its header's tag
    // proved the key, whatever came after.
    bool passwordOpened() const;

    void stageReached(Stage stage) override;
    void progressed(const Progress& progress) override;
    void ended(const Outcome& outcome) override;

  private:
    std::string aboutFileConcerned(const std::string& concerned) const;
    void fail(const Failed& failed);

    const std::string& file_;
    const std::string& target_;
    RunOutcome& run_;
    std::string place_;                     // "[2/5]" in a run of several
    std::optional<ProgressLine> progress_;  // when standard error is a terminal
    const Phrase* pass_ = nullptr;          // as the stage says it
    bool checked_ = false;                  // a pass of checking alone has been made
    bool succeeded_ = false;
    std::optional<ExitStatus> failed_;
    std::optional<Failure> failure_;
};
