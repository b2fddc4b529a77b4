#pragma once

#include <cstddef>
#include <functional>

// Calls task(i) for every i in [0, count) on up to parallelThreadCount()
// threads, the calling thread among them, and returns when all are done.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& task);

// The most threads a parallelFor uses, for the whole process; 0 brings back
// the default of one per CPU the process may run on.
void setParallelThreadCount(std::size_t count);
std::size_t parallelThreadCount();
