#pragma once

#include <chrono>
#include <thread>

// Everything the driver waits for happens in another process, so it is polled;
// the one bound turns a window that never answers into a failed test instead of
// a hung run.
inline constexpr std::chrono::milliseconds WAIT_LIMIT{20'000};

// Calls probe until its result tests true or the limit has passed; returns the
// last result, so a caller sees the found window or the empty one.
template <typename Probe>
auto pollFor(Probe probe, std::chrono::milliseconds limit = WAIT_LIMIT) -> decltype(probe()) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto result = probe();
        if (result || std::chrono::steady_clock::now() >= deadline) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
