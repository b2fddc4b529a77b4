#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/usable_cpu_count.h"

// The CPUs of the affinity mask rather than all online ones, so that taskset
// and cpusets, which containers use to share a machine, are respected.
std::size_t usableCpuCount() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cpus)));
    }
    // A machine with more CPUs than a cpu_set_t holds; every one is usable as
    // far as this count goes.
    return std::max(1u, std::thread::hardware_concurrency());
}
