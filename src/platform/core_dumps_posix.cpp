#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

#include "platform/core_dumps.h"

void refuseMemoryDumps() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// madvise takes whole pages: only those that lie wholly within the bytes
// are marked, so that no other memory beside them goes out of a dump with
// them (nor keeps the mark once they are freed). The pages at either end,
// and all of a buffer smaller than two pages, stay as they were: this is
// for the large buffers that plaintext flows through.
void leaveOutOfDumps(void* data, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + size) / page * page;
    if (end <= start) return;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTDUMP);
}
