// A worker that the system will not start a thread for is done all the
// same, on the caller's thread: the window's click runs the operation
// itself rather than end the program.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "in_child_posix.h"
#include "operations/start_worker.h"

namespace {

// Where the procedure ran, seen from the caller.
std::string whereItRan() {
    const std::thread::id caller = std::this_thread::get_id();
    std::promise<std::thread::id> ran;
    std::future<std::thread::id> ranOn = ran.get_future();
    startWorker([&ran] { ran.set_value(std::this_thread::get_id()); });
    return ranOn.get() == caller ? "on the caller" : "on a thread of its own";
}

TEST(StartWorker, RunsTheWorkOnTheCallerWhenNoThreadStarts) {
    EXPECT_EQ(inChild(whereItRan), "on a thread of its own");
    // A new thread's stack alone is larger than this.
    EXPECT_EQ(inChild([] {
                  if (!limitAddressSpaceGrowth(std::uint64_t{1} << 20))
                      return std::string("no cap");
                  return whereItRan();
              }),
              "on the caller");
}

}  // namespace
