#pragma once

#include <cstddef>

// The most threads that the parallel stages of an operation use, for the
// whole process; 0 brings back the default of one per CPU the process may
// run on.
void setParallelThreadCount(std::size_t count);
std::size_t parallelThreadCount();
