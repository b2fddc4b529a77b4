#include "parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) task(i);
    };
    // Tasks here are a megabyte of hashing or sealing each, so starting
    // threads per call costs little next to them and needs no pool to own.
    const std::size_t threads = std::min(count, parallelThreadCount());
    std::vector<std::jthread> helpers;  // joined when they go, after the caller's share
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
}
