#include "platform/temporary_files_posix.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/temporary_files.h"

namespace {

// A signal handler may neither allocate nor take a lock, so the names stand
// in fixed slots, each published by its state once its name is whole, and
// again once the file it names is known.
enum SlotState : int { FREE, FILLING, NAMED, KNOWN };

struct Slot {
    std::atomic<int> state{FREE};
    char path[PATH_MAX];
    dev_t device;
    ino_t inode;
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot slots[8];

constexpr int INTERRUPTIONS[] = {SIGINT, SIGTERM, SIGHUP};

// lstat and unlink may be called from a signal handler. Between the two
// another program may still swap the name: POSIX removes by name only.
bool holdsItsFile(const Slot& slot) {
    struct stat status {};
    return lstat(slot.path, &status) == 0 && status.st_dev == slot.device &&
           status.st_ino == slot.inode;
}

extern "C" void removeAndResend(int signal) {
    for (Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
        if (state == NAMED || (state == KNOWN && holdsItsFile(slot))) unlink(slot.path);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // Delivered as soon as this handler returns, with its default effect:
    // the shell sees the run ended by the signal.
    raise(signal);
}

// The slot that holds the path, named or known.
Slot* slotOf(const std::string& path) {
    for (Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
        if ((state == NAMED || state == KNOWN) && path == slot.path) return &slot;
    }
    return nullptr;
}

}  // namespace

bool rememberTemporaryFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    for (Slot& slot : slots) {
        int expected = FREE;
        if (!slot.state.compare_exchange_strong(expected, FILLING)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(NAMED, std::memory_order_release);
        return true;
    }
    return false;
}

void identifyTemporaryFile(const std::string& path, int file) {
    Slot* slot = slotOf(path);
    struct stat status {};
    if (!slot || fstat(file, &status) != 0) return;
    slot->device = status.st_dev;
    slot->inode = status.st_ino;
    slot->state.store(KNOWN, std::memory_order_release);
}

void forgetTemporaryFile(const std::string& path) {
    if (Slot* slot = slotOf(path)) slot->state.store(FREE, std::memory_order_release);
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
