#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>

#include "platform/gcc_false_positive.h"

namespace {

constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);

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
    const long whole = std::lround(seconds);
    char text[32];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%ld s", whole);
    } else if (whole < 3600) {
        std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld h %02ld min", whole / 3600, whole / 60 % 60);
    }
    return text;
}

// Han, kana, hangul and the full-width forms take two columns of a
// terminal: a file's name in the line is often written in them.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The width a terminal gives the UTF-8 text: its characters, not its bytes,
// the wide ones twice.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
            c = c << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        count += isWide(c) ? 2 : 1;
        at += length;
    }
    return count;
}

}  // namespace

std::string progressText(std::uint64_t done, std::uint64_t total, double elapsed) {
    const double fraction = total == 0 ? 1 : static_cast<double>(done) / static_cast<double>(total);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
    std::string text = std::string(percent) + "  " + amount(static_cast<double>(done)) + " of " +
                       amount(static_cast<double>(total));
    if (elapsed > 0 && done > 0) {
        const double speed = static_cast<double>(done) / elapsed;
        text += "  " + amount(speed) + "/s  " +
                duration(static_cast<double>(total - done) / speed) + " left";
    }
    return text;
}

void ProgressLine::show(const Progress& progress) {
    if (progress.state != Progress::State::Partial) {
        clear();
        return;
    }
    const Clock::time_point now = now_();
    if (!started_) started_ = now;
    if (drawn_ && now - *drawn_ < REDRAW_INTERVAL) return;
    drawn_ = now;
    const std::string text =
        label_ + progressText(progress.done, progress.total,
                              std::chrono::duration<double>(now - *started_).count());
    // Spaces cover what is left of a longer line before.
    const std::size_t width = columns(text);
    write_("\r" + text + std::string(width_ > width ? width_ - width : 0, ' '));
    width_ = width;
}

void ProgressLine::clear() {
    // A literal before a string: GCC 12's false overlap.
    GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
    if (width_ > 0) write_("\r" + std::string(width_, ' ') + "\r");
    GCC_FALSE_POSITIVE_END
    width_ = 0;
    drawn_.reset();
    started_.reset();
}
