#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include "cli/run_language.h"
#include "cli/terminal_quoting.h"
#include "cli/utf8_text.h"
#include "platform/gcc_false_positive.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

std::string whole(const ProgressFigures& figures) {
    return figures.percent + "  " + figures.amounts +
           (figures.pace.empty() ? "" : "  " + figures.pace);
}

// The speed and the time left come once there is a rate: after a second of
// reports, reckoned from the first report's bytes, which may have come in a
// burst; the time left is rounded up, never none while work remains.
TEST(ProgressLine, SaysThePartDoneTheSpeedAndTheTimeLeft) {
    const struct {
        std::uint64_t done, total;
        double elapsed;
        std::uint64_t doneAtFirst;
        const char* text;
    } cases[] = {
        {512 * MiB, 2048 * MiB, 1, 0, " 25%  512 MiB of 2.0 GiB  512 MiB/s  3 s left"},
        {0, 5 * MiB, 0, 0, "  0%  0 B of 5.0 MiB"},
        {100, 100, 0, 0, "100%  100 B of 100 B"},
        {1, 0, 0, 0, "100%  1 B of 0 B"},
        {10 * MiB, 10 * 1024 * MiB, 10, 0,
         "  0%  10.0 MiB of 10.0 GiB  1.0 MiB/s  2 h 50 min left"},
        {3 * MiB, 4 * MiB, 3, 0, " 75%  3.0 MiB of 4.0 MiB  1.0 MiB/s  1 s left"},
        {1024 * MiB, 2048 * MiB, 90, 0, " 50%  1.0 GiB of 2.0 GiB  11.4 MiB/s  1 min 30 s left"},
        // Too soon for a rate: a burst of 39% in a fifth of a second.
        {390 * MiB, 1000 * MiB, 0.2, 0, " 39%  390 MiB of 1.0 GiB"},
        {390 * MiB, 1000 * MiB, 0.99, 0, " 39%  390 MiB of 1.0 GiB"},
        // The burst before the first report is no part of the rate.
        {390 * MiB, 1000 * MiB, 1, 380 * MiB,
         " 39%  390 MiB of 1.0 GiB  10.0 MiB/s  1 min 01 s left"},
        // Nothing done since the first report: no rate yet.
        {390 * MiB, 1000 * MiB, 5, 390 * MiB, " 39%  390 MiB of 1.0 GiB"},
        // A last moment of work is a second, not nothing.
        {999 * MiB, 1000 * MiB, 10, 0, " 99%  999 MiB of 1.0 GiB  99.9 MiB/s  1 s left"},
        {1000 * MiB - 1, 1000 * MiB, 20, 0, " 99%  1000 MiB of 1.0 GiB  50.0 MiB/s  1 s left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(whole(progressFigures(c.done, c.total, c.elapsed, c.doneAtFirst)), c.text);
    }
}

// The name is shortened in its middle before the figures give way, down
// to a dozen columns; then the speed goes, then the amounts, and the
// percentage last. Han characters take two columns, and are never cut in
// half.
TEST(ProgressLine, FitsTheColumnsItIsGiven) {
    const ProgressFigures figures = progressFigures(512 * MiB, 2048 * MiB, 1);
    const std::string longName = "quarterly report of the northern region, final.xls";
    const std::string hanName = "第一季度北方地区的最终报告.xls";
    const struct {
        std::string name;
        std::size_t columns;
        const char* text;
    } cases[] = {
        {"plan.xls", 200, "checking [2/5] plan.xls   25%  512 MiB of 2.0 GiB  512 MiB/s  3 s left"},
        {longName, 200,
         "checking [2/5] quarterly report of the northern region, final.xls   25%  512 MiB of "
         "2.0 GiB  512 MiB/s  3 s left"},
        {longName, 79,
         "checking [2/5] quarterl…inal.xls   25%  512 MiB of 2.0 GiB  512 MiB/s  3 s left"},
        {longName, 60, "checking [2/5] quarterly…final.xls   25%  512 MiB of 2.0 GiB"},
        {longName, 39, "checking [2/5] quarterly…inal.xls   25%"},
        {hanName, 39, "checking [2/5] 第一季度…报告.xls   25%"},
        {longName, 28, "checking [2/5] qua…xls   25%"},
        {longName, 20, "checking [2/5]   25%"},
        {longName, 10, "checking ["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " " + c.name);
        const std::string text =
            fittedProgressText({"checking", "[2/5]", c.name}, figures, c.columns);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(terminalColumns(text), c.columns);
    }
}

// A name is shown as every name is, control characters as escapes.
TEST(ProgressLine, QuotesTheName) {
    const ProgressFigures figures = progressFigures(0, 100, 0);
    EXPECT_EQ(fittedProgressText({"writing", "", "a\r\x1b[2Kb"}, figures, 200),
#ifdef _WIN32
              "writing a<r><x1b>[2Kb    0%  0 B of 100 B");
#else
              "writing a\\r\\x1b[2Kb    0%  0 B of 100 B");
#endif
}

// A name of escapes, shortened, keeps each escape whole or leaves it out:
// its start and its end around "…" are whole pieces of the quoted name.
TEST(ProgressLine, ShortensANameBetweenWholeEscapes) {
    const ProgressFigures figures = progressFigures(0, 100, 0);
    const std::string name = "a\x1b\x1b\u202e\x1b\r\x1b\xff\x1b\x1b\u009b\x1b\x1b.txt";
    const std::vector<std::string> pieces = quotedPieces(name);
    const auto joined = [&](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) text += pieces[i];
        return text;
    };
    const std::string prefix = "writing ", suffix = "    0%";
    for (std::size_t columns = 20; columns < 40; ++columns) {
        SCOPED_TRACE(columns);
        const std::string text = fittedProgressText({"writing", "", name}, figures, columns);
        ASSERT_TRUE(text.starts_with(prefix) && text.ends_with(suffix)) << text;
        const std::string shown =
            text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
        const std::size_t cut = shown.find("…");
        if (cut == std::string::npos) {
            EXPECT_EQ(shown, joined(0, pieces.size()));
            continue;
        }
        bool wholeStart = false, wholeEnd = false;
        for (std::size_t i = 0; i <= pieces.size(); ++i) {
            wholeStart = wholeStart || shown.substr(0, cut) == joined(0, i);
            wholeEnd =
                wholeEnd || shown.substr(cut + std::string("…").size()) == joined(i, pieces.size());
        }
        EXPECT_TRUE(wholeStart && wholeEnd) << shown;
    }
}

// A clock the test moves by hand, and the line's output as it was written.
class DrawnLine : public testing::Test {
  protected:
    ProgressLine line{[this](std::string_view text) { written.emplace_back(text); },
                      [this] { return columns; }, [this] { return now; },
                      [this](std::size_t taken) { shown = taken; }};
    ProgressLine::Clock::time_point now{};
    std::size_t columns = 200;
    std::vector<std::string> written;
    std::size_t shown = 0;  // as the line last told it

    void report(std::uint64_t done) { line.show({Progress::State::Partial, done, 1000}); }
};

TEST_F(DrawnLine, IsRedrawnAtMostTenTimesASecond) {
    for (int ms = 0; ms < 1000; ++ms) {
        report(static_cast<std::uint64_t>(ms));
        now += std::chrono::milliseconds(1);
    }
    EXPECT_EQ(written.size(), 10u);
    EXPECT_EQ(written.front().substr(0, 6), "\r  0% ");
}

TEST_F(DrawnLine, IsWipedWhenClearedOrWhenTheWorkEnds) {
    report(10);
    ASSERT_EQ(written.size(), 1u);
    const std::size_t width = written[0].size() - 1;
    line.clear();
    ASSERT_EQ(written.size(), 2u);
    // A literal before a string: GCC 12's false overlap.
    GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
    EXPECT_EQ(written[1], "\r" + std::string(width, ' ') + "\r");
    GCC_FALSE_POSITIVE_END
    line.clear();
    EXPECT_EQ(written.size(), 2u) << "nothing to wipe";

    now += std::chrono::seconds(1);
    report(20);
    for (const Progress::State state : {Progress::State::None, Progress::State::Failed}) {
        line.show({state, 0, 0});
    }
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[3].front(), '\r');
    EXPECT_EQ(written[3].back(), '\r');
    // Work of unknown length draws nothing.
    line.show({Progress::State::Unknown, 0, 0});
    EXPECT_EQ(written.size(), 4u);
}

// A set's line names its file, often in characters two columns wide: the
// wipe covers the columns the line took, not its characters.
TEST_F(DrawnLine, IsWipedByTheColumnsItTook) {
    line.setLabel({"checking", "[2/5]", "已加密_a.txt"});
    report(10);
    EXPECT_EQ(shown, terminalColumns(written[0]) - 1) << "for an interruption to wipe";
    line.clear();
    EXPECT_EQ(shown, 0u);
    ASSERT_EQ(written.size(), 2u);
    const std::string figures = whole(progressFigures(10, 1000, 0));
    // A literal before a string: GCC 12's false overlap.
    GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
    EXPECT_EQ(written[0], "\rchecking [2/5] 已加密_a.txt  " + figures);
    // checking, [2/5] and two spaces, three Han characters, _a.txt and two spaces.
    EXPECT_EQ(written[1], "\r" + std::string(9 + 6 + 3 * 2 + 6 + 2 + figures.size(), ' ') + "\r");
    GCC_FALSE_POSITIVE_END
}

// The last column stays free: a terminal that moves on when it is written
// would stack the lines up. A terminal that does not say its width counts
// as 80 columns.
TEST_F(DrawnLine, LeavesTheLastColumnFree) {
    for (const std::size_t width : {std::size_t{40}, std::size_t{0}}) {
        columns = width;
        line.setLabel({"checking", "", std::string(100, 'n')});
        report(10);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(terminalColumns(written.back()) - 1, (width == 0 ? 80 : width) - 1);
        line.clear();
    }
}

TEST_F(DrawnLine, AShorterLineCoversTheLongerOneBefore) {
    line.show({Progress::State::Partial, 500 * MiB, 1000 * MiB});
    now += std::chrono::seconds(100);
    line.show({Progress::State::Partial, 1000 * MiB - 1, 1000 * MiB});
    ASSERT_EQ(written.size(), 2u);
    EXPECT_GE(written[1].size(), written[0].size());
}

}  // namespace
