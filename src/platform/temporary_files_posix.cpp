#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/temporary_files.h"

namespace {

// A signal handler may neither allocate nor take a lock, so the names stand
// in fixed slots, each published by its state once its name is whole.
enum SlotState : int { FREE, FILLING, LIVE };

struct Slot {
    std::atomic<int> state{FREE};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot slots[8];

constexpr int INTERRUPTIONS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeAndResend(int signal) {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == LIVE) unlink(slot.path);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // Delivered as soon as this handler returns, with its default effect:
    // the shell sees the run ended by the signal.
    raise(signal);
}

}  // namespace

bool rememberTemporaryFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    for (Slot& slot : slots) {
        int expected = FREE;
        if (!slot.state.compare_exchange_strong(expected, FILLING)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(LIVE, std::memory_order_release);
        return true;
    }
    return false;
}

void forgetTemporaryFile(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == LIVE && path == slot.path) {
            slot.state.store(FREE, std::memory_order_release);
            return;
        }
    }
}

void removeTemporaryFilesWhenInterrupted() {
    struct sigaction removing {};
    removing.sa_handler = removeAndResend;
    // One interruption at a time: a second one waits until the first has
    // removed the files and ended the process.
    sigemptyset(&removing.sa_mask);
    for (const int signal : INTERRUPTIONS) sigaddset(&removing.sa_mask, signal);
    for (const int signal : INTERRUPTIONS) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &removing, nullptr);
    }
}
