// A worker that the system will not start a thread for is done all the
// same, on the caller's thread: the window's click runs the operation
// itself rather than end the program.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "in_child_posix.h"
#include "operations/start_worker.h"

namespace {

TEST(StartWorker, RunsTheWorkOnTheCallerWhenNoThreadStarts) {
    for (const bool capped : {false, true}) {
        SCOPED_TRACE(capped ? "no room for a thread's stack" : "no limit");
        const std::string where = inChild([capped] {
            // A new thread's stack alone is larger than this.
            if (capped && !limitAddressSpaceGrowth(std::uint64_t{1} << 20))
                return std::string("no cap");
            const std::thread::id caller = std::this_thread::get_id();
            std::promise<std::thread::id> ran;
            std::future<std::thread::id> ranOn = ran.get_future();
            startWorker([&ran] { ran.set_value(std::this_thread::get_id()); });
            // Without a thread, it is done by the time startWorker returns.
            if (capped && ranOn.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                return std::string("not done");
            }
            return std::string(ranOn.get() == caller ? "on the caller" : "on a thread of its own");
        });
        EXPECT_EQ(where, capped ? "on the caller" : "on a thread of its own");
    }
}

}  // namespace
