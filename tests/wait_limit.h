#pragma once

// How long a test waits for something that comes when nothing is wrong: a
// window, a process's end, a byte on a terminal. Every wait ends as soon as
// what it waits for has come; this only turns a hang into a failure that
// says what was awaited. It is never a measure of how long a thing takes: a
// machine busy with other work can be many times slower than an idle one,
// so it is minutes. MORVANE_TEST_WAIT_LIMIT, in seconds, sets it for a
// slower machine (scripts/wine-run reads the same); the per-test timeout of
// the presets in CMakePresets.json stays above it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

inline constexpr std::chrono::seconds STANDARD_WAIT_LIMIT = std::chrono::minutes(5);

inline std::chrono::milliseconds waitLimit() {
    static const std::chrono::milliseconds limit = [] {
        const char* set = std::getenv("MORVANE_TEST_WAIT_LIMIT");
        if (set == nullptr || *set == '\0') return std::chrono::milliseconds(STANDARD_WAIT_LIMIT);
        char* end = nullptr;
        const long seconds = std::strtol(set, &end, 10);
        if (*end != '\0' || seconds <= 0) {
            // A limit mistyped would go unseen until a test failed for it.
            std::fprintf(stderr, "MORVANE_TEST_WAIT_LIMIT is \"%s\", not a number of seconds\n",
                         set);
            std::exit(2);
        }
        return std::chrono::milliseconds(std::chrono::seconds(seconds));
    }();
    return limit;
}

// The end of one wait begun now.
class WaitDeadline {
  public:
    WaitDeadline() : end_(std::chrono::steady_clock::now() + waitLimit()) {}

    [[nodiscard]] bool passed() const { return std::chrono::steady_clock::now() >= end_; }
    // What is left of it, 0 once it has passed.
    [[nodiscard]] std::chrono::milliseconds left() const {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            end_ - std::chrono::steady_clock::now());
        return rest.count() > 0 ? rest : std::chrono::milliseconds(0);
    }
    [[nodiscard]] std::chrono::steady_clock::time_point end() const { return end_; }

  private:
    std::chrono::steady_clock::time_point end_;
};

// Calls probe every `pause` until its result tests true or the wait limit
// has passed; returns the last result, so a caller sees what was found or
// the empty one. For what another process or thread does, which nothing
// here can be told of as it happens.
template <typename Probe>
auto pollFor(Probe probe, std::chrono::milliseconds pause = std::chrono::milliseconds(50))
    -> decltype(probe()) {
    const WaitDeadline deadline;
    for (;;) {
        auto result = probe();
        if (result || deadline.passed()) return result;
        std::this_thread::sleep_for(pause);
    }
}
