#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "operations/progress.h"

// One line on a terminal that says how far an operation has got: the
// percentage, the bytes done of the total, the speed and the time left,
// after a label that says what the operation works on, when there is one.
// It is redrawn at most ten times a second, however often it is told, and
// wiped when the work ends or fails, before its result is printed.
class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressLine(std::function<void(std::string_view)> write,
                          std::function<Clock::time_point()> now = Clock::now,
                          std::string label = {})
        : write_(std::move(write)), now_(std::move(now)), label_(std::move(label)) {}

    void show(const Progress& progress);
    // Leaves the terminal's line as it was before the first draw.
    void clear();

  private:
    std::function<void(std::string_view)> write_;
    std::function<Clock::time_point()> now_;
    std::string label_;
    std::optional<Clock::time_point> started_;  // the first report of bytes done
    std::optional<Clock::time_point> drawn_;
    std::size_t width_ = 0;  // of the line now shown
};

// " 42%  1.2 GiB of 2.8 GiB  650 MiB/s  3 s left", for `elapsed` seconds
// of work so far.
std::string progressText(std::uint64_t done, std::uint64_t total, double elapsed);
