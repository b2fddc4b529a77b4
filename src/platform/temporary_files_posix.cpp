#include "platform/temporary_files_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/ending_signals_posix.h"
#include "platform/interrupted_line.h"
#include "platform/temporary_files.h"

namespace {

// A signal handler may neither allocate nor take a lock, so the names stand
// in fixed slots, each published by its state once its name is whole, and
// again once the file it names is known.
enum SlotState : int { FREE, FILLING, NAMED, KNOWN };

struct Slot {
    std::atomic<int> state{FREE};
    int folder;
    char name[NAME_MAX + 1];
    dev_t device;
    ino_t inode;
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot slots[8];

// fstatat and unlinkat may be called from a signal handler. Between the
// two another program may still swap the name: POSIX removes by name only.
bool holdsItsFile(const Slot& slot) {
    struct stat status {};
    return fstatat(slot.folder, slot.name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           status.st_dev == slot.device && status.st_ino == slot.inode;
}

extern "C" void removeAndResend(int signal) {
    for (Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
        if (state == NAMED || (state == KNOWN && holdsItsFile(slot))) {
            unlinkat(slot.folder, slot.name, 0);
        }
    }
    wipeInterruptedLine();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // Delivered as soon as this handler returns, with its default effect:
    // the shell sees the run ended by the signal.
    raise(signal);
}

// The slot that holds the name, named or known.
Slot* slotOf(int folder, const std::string& name) {
    for (Slot& slot : slots) {
        const int state = slot.state.load(std::memory_order_acquire);
        if ((state == NAMED || state == KNOWN) && slot.folder == folder && name == slot.name) {
            return &slot;
        }
    }
    return nullptr;
}

}  // namespace

bool rememberTemporaryFile(int folder, const std::string& name) {
    if (name.size() > NAME_MAX) return false;
    for (Slot& slot : slots) {
        int expected = FREE;
        if (!slot.state.compare_exchange_strong(expected, FILLING)) continue;
        slot.folder = folder;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.state.store(NAMED, std::memory_order_release);
        return true;
    }
    return false;
}

void identifyTemporaryFile(int folder, const std::string& name, int file) {
    Slot* slot = slotOf(folder, name);
    struct stat status {};
    if (!slot || fstat(file, &status) != 0) return;
    slot->device = status.st_dev;
    slot->inode = status.st_ino;
    slot->state.store(KNOWN, std::memory_order_release);
}

void forgetTemporaryFile(int folder, const std::string& name) {
    if (Slot* slot = slotOf(folder, name)) slot->state.store(FREE, std::memory_order_release);
}

void removeTemporaryFilesWhenInterrupted() {
    struct sigaction removing {};
    removing.sa_handler = removeAndResend;
    // One interruption at a time: a second one waits until the first has
    // removed the files and ended the process.
    sigemptyset(&removing.sa_mask);
    for (const int signal : ENDING_SIGNALS) sigaddset(&removing.sa_mask, signal);
    for (const int signal : ENDING_SIGNALS) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &removing, nullptr);
    }
}
