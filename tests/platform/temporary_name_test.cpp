#include "platform/temporary_name.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The name the user guide and README give, which the stale sweep of any
// later run, of either program, must know again as ours and whose.
TEST(TemporaryName, IsMadeAsDocumentedAndKnownAgainAsItsProcesss) {
    EXPECT_EQ(temporaryFileName(4242, 7), ".morvane-4242-7.tmp");
    const struct {
        unsigned long process;
        unsigned long number;
    } cases[] = {{1, 0}, {4242, 7}, {65535, 4'000'000'000}, {ULONG_MAX, ULONG_MAX}};
    for (const auto& c : cases) {
        const std::string name = temporaryFileName(c.process, c.number);
        EXPECT_EQ(temporaryFileProcess(name), c.process) << name;
    }
}

}  // namespace
