#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include "platform/gcc_false_positive.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

TEST(ProgressLine, SaysThePartDoneTheSpeedAndTheTimeLeft) {
    const struct {
        std::uint64_t done, total;
        double elapsed;
        const char* text;
    } cases[] = {
        {512 * MiB, 2048 * MiB, 1, " 25%  512 MiB of 2.0 GiB  512 MiB/s  3 s left"},
        {0, 5 * MiB, 0, "  0%  0 B of 5.0 MiB"},
        {100, 100, 0, "100%  100 B of 100 B"},
        {1, 0, 0, "100%  1 B of 0 B"},
        {10 * MiB, 10 * 1024 * MiB, 10, "  0%  10.0 MiB of 10.0 GiB  1.0 MiB/s  2 h 50 min left"},
        {3 * MiB, 4 * MiB, 3, " 75%  3.0 MiB of 4.0 MiB  1.0 MiB/s  1 s left"},
        {1024 * MiB, 2048 * MiB, 90, " 50%  1.0 GiB of 2.0 GiB  11.4 MiB/s  1 min 30 s left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(progressText(c.done, c.total, c.elapsed), c.text);
    }
}

// A clock the test moves by hand, and the line's output as it was written.
class DrawnLine : public testing::Test {
  protected:
    ProgressLine line{[this](std::string_view text) { written.emplace_back(text); },
                      [this] { return now; }};
    ProgressLine::Clock::time_point now{};
    std::vector<std::string> written;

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
TEST(ProgressLineLabel, IsWipedByTheColumnsItTook) {
    std::vector<std::string> written;
    ProgressLine line([&](std::string_view text) { written.emplace_back(text); },
                      ProgressLine::Clock::now, "[2/5] 已加密_a.txt  ");
    line.show({Progress::State::Partial, 10, 1000});
    line.clear();
    ASSERT_EQ(written.size(), 2u);
    const std::string text = progressText(10, 1000, 0);
    EXPECT_EQ(written[0], "\r[2/5] 已加密_a.txt  " + text);
    // [2/5] and a space, three Han characters, _a.txt and two spaces.
    GCC_FALSE_POSITIVE_BEGIN("-Wrestrict")
    EXPECT_EQ(written[1], "\r" + std::string(6 + 3 * 2 + 8 + text.size(), ' ') + "\r");
    GCC_FALSE_POSITIVE_END
}

TEST_F(DrawnLine, AShorterLineCoversTheLongerOneBefore) {
    line.show({Progress::State::Partial, 500 * MiB, 1000 * MiB});
    now += std::chrono::seconds(100);
    line.show({Progress::State::Partial, 1000 * MiB - 1, 1000 * MiB});
    ASSERT_EQ(written.size(), 2u);
    EXPECT_GE(written[1].size(), written[0].size());
}

}  // namespace
