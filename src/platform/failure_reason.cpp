#include "platform/failure_reason.h"

#include <atomic>

#include "platform/kept_failure.h"

namespace {

// 0 is no error on either system.
std::atomic<unsigned long> kept{0};

}  // namespace

void keepFailure(unsigned long error) {
    if (error == 0) return;
    unsigned long none = 0;
    kept.compare_exchange_strong(none, error);
}

unsigned long keptFailure() {
    return kept.load();
}

void forgetFailedCall() {
    kept.store(0);
}
