#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cli/phrases.h"
#include "cli/terminal_quoting.h"
#include "cli/utf8_text.h"

namespace {

constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);
// How long the bytes done are counted before their rate tells the time left.
constexpr double RATE_KNOWN_AFTER = 1;
// Where the terminal does not say its width.
constexpr std::size_t USUAL_COLUMNS = 80;
// A name cut shorter than this says little; the figures give way first.
constexpr std::size_t SHORTEST_NAME = 12;
constexpr std::string_view ELLIPSIS = "…";

std::string amount(double bytes) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (bytes >= 1000 && unit + 1 < std::size(units)) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 || bytes >= 100 ? "%.0f %s" : "%.1f %s", bytes,
                  units[unit]);
    return text;
}

std::string duration(double seconds) {
    const long whole = std::lround(std::ceil(seconds));
    const auto number = [](long value, bool twoDigits = false) {
        char text[24];
        std::snprintf(text, sizeof text, twoDigits ? "%02ld" : "%ld", value);
        return std::string(text);
    };
    if (whole < 60) return say(SECONDS, {number(whole)});
    if (whole < 3600) return say(MINUTES_SECONDS, {number(whole / 60), number(whole % 60, true)});
    return say(HOURS_MINUTES, {number(whole / 3600), number(whole / 60 % 60, true)});
}

// The first characters of the text that take at most `columns` columns.
std::string_view leadingColumns(std::string_view text, std::size_t columns) {
    std::size_t at = 0, taken = 0;
    while (at < text.size()) {
        const Utf8Step step = utf8StepAt(text, at);
        const std::size_t width = terminalColumns(step.character);
        if (taken + width > columns) break;
        taken += width;
        at += step.length;
    }
    return text.substr(0, at);
}

std::size_t columnsOf(const std::vector<std::string>& pieces) {
    std::size_t columns = 0;
    for (const std::string& piece : pieces) columns += terminalColumns(piece);
    return columns;
}

// The name, as its quoted pieces, in at most `columns` columns: whole, or
// its start and its end around "…", where a name's telling parts are (its
// extension, a number). The cut falls between pieces, so an escape is
// shown whole or not at all.
std::string shortenedInTheMiddle(const std::vector<std::string>& pieces, std::size_t columns) {
    std::string shown;
    if (columnsOf(pieces) <= columns) {
        for (const std::string& piece : pieces) shown += piece;
        return shown;
    }
    if (columns == 0) return {};
    const std::size_t kept = columns - 1;
    const std::size_t tail = kept / 2;
    std::size_t first = 0, taken = 0;
    for (; first < pieces.size(); ++first) {
        const std::size_t width = terminalColumns(pieces[first]);
        if (taken + width > kept - tail) break;
        taken += width;
        shown += pieces[first];
    }
    std::size_t last = pieces.size();
    for (taken = 0; last > first; --last) {
        const std::size_t width = terminalColumns(pieces[last - 1]);
        if (taken + width > tail) break;
        taken += width;
    }
    shown.append(ELLIPSIS);
    for (; last < pieces.size(); ++last) shown += pieces[last];
    return shown;
}

}  // namespace

ProgressFigures progressFigures(std::uint64_t done, std::uint64_t total, double elapsed,
                                std::uint64_t doneAtFirst) {
    const double fraction = total == 0 ? 1 : static_cast<double>(done) / static_cast<double>(total);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
    ProgressFigures figures{
        percent,
        say(DONE_OF_TOTAL, {amount(static_cast<double>(done)), amount(static_cast<double>(total))}),
        {}};
    if (elapsed >= RATE_KNOWN_AFTER && done > doneAtFirst && done <= total) {
        const double speed = static_cast<double>(done - doneAtFirst) / elapsed;
        figures.pace = amount(speed) + "/s  " +
                       say(TIME_LEFT, {duration(static_cast<double>(total - done) / speed)});
    }
    return figures;
}

std::string fittedProgressText(const ProgressLabel& label, const ProgressFigures& figures,
                               std::size_t columns) {
    const auto join = [&](std::string_view name, const std::string& tail) {
        std::string text = label.pass;
        for (const std::string_view part : {std::string_view(label.place), name}) {
            if (part.empty()) continue;
            if (!text.empty()) text += ' ';
            text.append(part);
        }
        return text + (text.empty() ? "" : "  ") + tail;
    };
    // The columns of all but the name, which takes what is left.
    const auto withoutName = [&](const std::string& tail) {
        return terminalColumns(join("n", tail)) - 1;
    };
    const std::vector<std::string> pieces = quotedPieces(label.name);
    const std::string name = quotedForTerminal(label.name);
    const std::string tails[] = {
        figures.percent + "  " + figures.amounts + (figures.pace.empty() ? "" : "  ") +
            figures.pace,
        figures.percent + "  " + figures.amounts,
        figures.percent,
    };
    for (const std::string& tail : tails) {
        const std::size_t fixed = withoutName(tail);
        if (fixed >= columns) continue;
        const std::size_t room = columns - fixed;
        if (terminalColumns(name) <= room) return join(name, tail);
        if (room >= SHORTEST_NAME) return join(shortenedInTheMiddle(pieces, room), tail);
    }
    // Too narrow for a dozen columns of the name beside the percentage:
    // what room there is, and at the narrowest the percentage alone.
    const std::size_t fixed = withoutName(figures.percent);
    if (fixed < columns)
        return join(shortenedInTheMiddle(pieces, columns - fixed), figures.percent);
    return std::string(leadingColumns(join("", figures.percent), columns));
}

void ProgressLine::setLabel(ProgressLabel label) {
    label_ = std::move(label);
    started_.reset();
    drawn_.reset();
}

void ProgressLine::show(const Progress& progress) {
    if (progress.state != Progress::State::Partial) {
        clear();
        return;
    }
    const Clock::time_point now = now_();
    if (!started_) {
        started_ = now;
        doneAtStart_ = progress.done;
    }
    if (drawn_ && now - *drawn_ < REDRAW_INTERVAL) return;
    drawn_ = now;
    const std::size_t columns = columns_();
    // The last column is left free: some terminals move to the next line
    // when it is written, and the line would then stack up.
    const std::size_t usable = (columns == 0 ? USUAL_COLUMNS : columns) - 1;
    const std::string text = fittedProgressText(
        label_,
        progressFigures(progress.done, progress.total,
                        std::chrono::duration<double>(now - *started_).count(), doneAtStart_),
        usable);
    // Spaces cover what is left of a longer line before, within the width.
    const std::size_t width = terminalColumns(text);
    const std::size_t covered = std::min(width_, usable);
    std::string line(1, '\r');
    line.append(text).append(covered > width ? covered - width : 0, ' ');
    // An interruption while it is written wipes the wider of the two.
    shown_(std::max(width, width_));
    write_(line);
    width_ = width;
    shown_(width_);
}

void ProgressLine::clear() {
    if (width_ > 0) {
        write_(std::string(1, '\r').append(width_, ' ').append(1, '\r'));
        shown_(0);
    }
    width_ = 0;
    drawn_.reset();
    started_.reset();
}
