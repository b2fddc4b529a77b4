#pragma once

#include <cstdint>

#include "operations/operation_events.h"
#include "pipeline/data_progress.h"

// The progress of one operation told to its front end: of unknown length from the
// start, then bytes done of a total, and nothing once the operation ends,
// whichever way it does.
class OperationProgress {
  public:
    explicit OperationProgress(OperationEvents& events) : events_(events) {
        show(Progress::State::Unknown);
    }
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;
    ~OperationProgress() { end(); }

    // Reports bytes of the data done of `total`.
    DataProgress of(std::uint64_t total) {
        return [this, total](std::uint64_t done) {
            events_.progressed({Progress::State::Partial, done, total});
            shown_ = Progress::State::Partial;
        };
    }
    void failed() { show(Progress::State::Failed); }
    void end() {
        if (shown_ != Progress::State::None) show(Progress::State::None);
    }

  private:
    void show(Progress::State state) {
        events_.progressed({state, 0, 0});
        shown_ = state;
    }

    OperationEvents& events_;
    Progress::State shown_ = Progress::State::None;
};

// Tells how an operation ended that could not go on: a failure with the
// progress shown failed for as long as its message is; a stop with nothing.
inline void endEarly(OperationEvents& events, OperationProgress& progress, const Ending& ending) {
    if (std::holds_alternative<Failed>(ending)) progress.failed();
    events.ended(outcomeOf(ending));
}
