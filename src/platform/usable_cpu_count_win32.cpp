#include <algorithm>
#include <thread>

#include "usable_cpu_count.h"

std::size_t usableCpuCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}
