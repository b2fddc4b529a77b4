#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "operations/progress.h"

// What the line says it is working on: the pass ("checking"), the file's
// place in a set ("[2/5]", or nothing) and the file's name.
struct ProgressLabel {
    std::string pass;
    std::string place;
    std::string name;
};

// How far the work has got, in the pieces the line may leave out when the
// terminal is narrow: " 42%", "1.2 GiB of 2.8 GiB", "650 MiB/s  3 s left".
// The pace is reckoned from the bytes done since the line's first report,
// `doneAtFirst`, over the `elapsed` seconds since then, and told only once
// that is long enough for a rate (a second): the first reports may come in
// a burst of what was read ahead. The time left is rounded up, so that it is
// never none while work remains.
struct ProgressFigures {
    std::string percent;
    std::string amounts;
    std::string pace;
};
ProgressFigures progressFigures(std::uint64_t done, std::uint64_t total, double elapsed,
                                std::uint64_t doneAtFirst = 0);

// The label and the figures in at most `columns` columns of a terminal: all
// of it where it fits; else the name shortened in its middle with "…", down
// to a dozen columns before the pace and then the amounts are left out;
// the name is cut between its characters or escapes, never inside one;
// the percentage goes last.
std::string fittedProgressText(const ProgressLabel& label, const ProgressFigures& figures,
                               std::size_t columns);

// One line on a terminal that says how far an operation has got, redrawn in
// place, at most ten times a second however often it is told, to the width
// the terminal has at each drawing; wiped when the work ends or fails,
// before its result is printed. `shown` is told the columns the line takes
// after each drawing and wipe (0 once wiped), for what must wipe it when the
// work is interrupted.
class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;

    // `columns` is the terminal's width now, 0 when it does not say.
    ProgressLine(
        std::function<void(std::string_view)> write, std::function<std::size_t()> columns,
        std::function<Clock::time_point()> now = Clock::now,
        std::function<void(std::size_t)> shown = [](std::size_t) {})
        : write_(std::move(write)),
          columns_(std::move(columns)),
          now_(std::move(now)),
          shown_(std::move(shown)) {}

    // Starts a pass of its own: its speed is reckoned from its own start.
    void setLabel(ProgressLabel label);
    void show(const Progress& progress);
    // Leaves the terminal's line as it was before the first draw.
    void clear();

  private:
    std::function<void(std::string_view)> write_;
    std::function<std::size_t()> columns_;
    std::function<Clock::time_point()> now_;
    std::function<void(std::size_t)> shown_;
    ProgressLabel label_;
    std::optional<Clock::time_point> started_;  // the first report of bytes done
    std::uint64_t doneAtStart_ = 0;             // the bytes it said
    std::optional<Clock::time_point> drawn_;
    std::size_t width_ = 0;  // of the line now shown
};
