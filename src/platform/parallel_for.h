#pragma once

#include <cstddef>
#include <functional>

// Calls task(i) for every i in [0, count) on up to hardware_concurrency()
// threads, the calling thread among them, and returns when all are done.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& task);
