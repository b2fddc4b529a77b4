#pragma once

#include <cstdint>

#include "operations/form_port.h"
#include "pipeline/batch.h"

// The progress of one operation on the port: of unknown length from the
// start, then bytes done of a total, and nothing once the operation ends,
// whichever way it does.
class OperationProgress {
  public:
    explicit OperationProgress(FormPort& port) : port_(port) { show(Progress::State::Unknown); }
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;
    ~OperationProgress() { end(); }

    // Reports bytes of the data done of `total`.
    DataProgress of(std::uint64_t total) {
        return [this, total](std::uint64_t done) {
            port_.showProgress({Progress::State::Partial, done, total});
            shown_ = Progress::State::Partial;
        };
    }
    void failed() { show(Progress::State::Failed); }
    void end() {
        if (shown_ != Progress::State::None) show(Progress::State::None);
    }

  private:
    void show(Progress::State state) {
        port_.showProgress({state, 0, 0});
        shown_ = state;
    }

    FormPort& port_;
    Progress::State shown_ = Progress::State::None;
};
