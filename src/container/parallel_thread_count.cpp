#include "container/parallel_thread_count.h"

#include <atomic>

#include "platform/usable_cpu_count.h"

static std::atomic<std::size_t> chosenThreadCount{0};

void setParallelThreadCount(std::size_t count) {
    chosenThreadCount = count;
}

std::size_t parallelThreadCount() {
    const std::size_t chosen = chosenThreadCount;
    return chosen != 0 ? chosen : usableCpuCount();
}
