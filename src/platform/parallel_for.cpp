#include "parallel_for.h"

#include <algorithm>
#include <atomic>

#include "parallel_workers.h"
#include "usable_cpu_count.h"

static std::atomic<std::size_t> chosenThreadCount{0};

void setParallelThreadCount(std::size_t count) {
    chosenThreadCount = count;
}

std::size_t parallelThreadCount() {
    const std::size_t chosen = chosenThreadCount;
    return chosen != 0 ? chosen : usableCpuCount();
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& task) {
    // Tasks here are a megabyte of hashing or reading each, so starting
    // threads per call costs little next to them; a caller that makes many
    // calls in a row keeps its own ParallelWorkers instead.
    ParallelWorkers workers(std::min(count, parallelThreadCount()));
    workers.run(count, task);
}
