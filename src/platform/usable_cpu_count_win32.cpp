#include <algorithm>
#include <thread>

#include "platform/usable_cpu_count.h"

std::size_t usableCpuCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}
