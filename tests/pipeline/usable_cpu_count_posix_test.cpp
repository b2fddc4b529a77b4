#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "pipeline/operation_settings.h"
#include "platform/usable_cpu_count.h"

namespace {

// What taskset does to a process, done to one thread of the test: the
// default thread count follows the CPUs it may run on, not all online ones.
TEST(UsableCpuCount, FollowsTheAffinityMask) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(usableCpuCount(), static_cast<std::size_t>(CPU_COUNT(&allowed)));

    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    std::size_t countOnOneCpu = 0;
    std::size_t threadsOnOneCpu = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return;
        countOnOneCpu = usableCpuCount();
        threadsOnOneCpu = OperationSettings::standard().threads;
    }).join();
    EXPECT_EQ(countOnOneCpu, 1u);
    EXPECT_EQ(threadsOnOneCpu, 1u);
}

}  // namespace
