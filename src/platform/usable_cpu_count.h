#pragma once

#include <cstddef>

// How many CPUs the calling thread may run on, at least 1.
std::size_t usableCpuCount();
