#include <gtest/gtest.h>

#include "platform/file_extension.h"

namespace {

// Our own rules must give what the shell gives, on paths that tell rules apart.
TEST(ShellExtension, OwnFunctionAgreesWithTheShell) {
    const char* paths[] = {
        "C:\\docs\\plan.xls",
        "C:\\docs\\plan",
        "C:\\my.docs\\plan",
        "C:\\my.docs\\plan.txt",
        "plan.tar.gz",
        "plan.",
        "C:\\docs\\.profile",
        "C:\\docs\\my plan.doc",
        "C:\\docs\\plan.my doc",
        "C:\\docs\\plan. doc",
        "plan .txt",
        "C:/my.docs/plan",
        "C:/docs/plan.txt",
        "C:\\docs/plan.txt",
        "D:\\文件夹.旧\\已加密_报告.文档",
        "..",
        ".",
        "",
        "C:\\",
        "a..b",
    };
    for (const char* path : paths) {
        EXPECT_EQ(ownShellExtension(path), shellExtension(path)) << path;
    }
}

}  // namespace
