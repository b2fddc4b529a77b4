#include "cli/output_beside.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputBeside, KeepsTheInputsFolderAsItIsSpelt) {
    const struct {
        std::string input, expected;
    } cases[] = {
        {"/docs/plan.xls", "/docs/已加密_plan.xls"},
        {"/plan.xls", "/已加密_plan.xls"},  // the root, not the current folder
        {"plan.xls", "已加密_plan.xls"},
        {"docs/plan.xls", "docs/已加密_plan.xls"},
#ifdef _WIN32
        {"C:\\plan.xls", "C:\\已加密_plan.xls"},
        {"\\\\server\\share\\plan.xls", "\\\\server\\share\\已加密_plan.xls"},
        {"D:/docs\\plan.xls", "D:/docs\\已加密_plan.xls"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputBeside(c.input, "已加密_plan.xls"), c.expected) << c.input;
    }
}

}  // namespace
