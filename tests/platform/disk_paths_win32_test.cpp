// Which paths name a file on a disk, and which a device that Windows would
// open instead, wherever and however the path is written.
#include "platform/disk_paths_win32.h"

#include <gtest/gtest.h>

namespace {

TEST(DiskPaths, DevicesAreToldFromFilesByTheirNamesAndNamespaces) {
    const struct {
        const wchar_t* path;
        bool device;
    } cases[] = {
        {L"NUL", true},
        {L"nul", true},
        {L"Nul.txt", true},
        {L"nul.tar.gz", true},
        {L"NUL ", true},
        {L"NUL .txt", true},
        {L"NUL:", true},
        {L"C:NUL", true},
        {LR"(C:\work\nul.txt)", true},
        {LR"(work/sub/CON)", true},
        {L"con.enc", true},
        {L"PRN", true},
        {L"aux.log", true},
        {L"COM1", true},
        {L"com9.txt", true},
        {L"COM0", true},
        {L"LPT1", true},
        {L"lpt\u00B9", true},
        {L"COM\u00B3.bin", true},
        {L"CONIN$", true},
        {LR"(C:\x\conout$)", true},
        {LR"(\\.\NUL)", true},
        {LR"(\\.\C:\work\plan.txt)", true},
        {LR"(//./PhysicalDrive0)", true},
        {LR"(\\?\GLOBALROOT\Device\Null)", true},
        {LR"(\\?\GLOBALROOT\??\C:\work\plan.txt)", true},
        {LR"(\\?\pipe\x)", true},
        {LR"(\\?\NUL)", true},
        {LR"(\??\C:\work\plan.txt)", true},
        {LR"(//?/C:/work/plan.txt)", true},
        {LR"(\\?)", true},
        {LR"(\\.)", true},
        {L"plan.txt", false},
        {L"NULL", false},
        {L"nullity.txt", false},
        {L"CONTENT.md", false},
        {L"COM10", false},
        {L"LPT", false},
        {L"my nul.txt", false},
        {L"x.nul", false},
        {LR"(C:\NUL\plan.txt)", false},
        {LR"(C:\work\plan.txt)", false},
        {LR"(\\server\share\plan.txt)", false},
        {LR"(\\?\C:\work\plan.txt)", false},
        {LR"(\\?\c:)", false},
        {LR"(\\?\UNC\server\share\plan.txt)", false},
        {LR"(\\?\Volume{01234567-89ab-cdef-0123-456789abcdef}\plan.txt)", false},
        {LR"(.\plan.txt)", false},
        {LR"(..\plan.txt)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << std::wstring(c.path).size() << " long: "
                                        << testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(namesDevice(c.path), c.device);
    }
}

TEST(DiskPaths, OnlyThisComputersPipeNamespaceNamesALocalPipe) {
    EXPECT_TRUE(namesLocalPipe(LR"(\\.\pipe\morvane-password)"));
    EXPECT_TRUE(namesLocalPipe(LR"(\\?\PIPE\morvane-password)"));
    EXPECT_FALSE(namesLocalPipe(LR"(\\.\pipe\)"));
    EXPECT_FALSE(namesLocalPipe(LR"(\\.\pipes\x)"));
    EXPECT_FALSE(namesLocalPipe(LR"(\??\pipe\x)"));
    EXPECT_FALSE(namesLocalPipe(LR"(C:\pipe\x)"));
    EXPECT_FALSE(namesLocalPipe(LR"(\\server\pipe\x)"));
}

// The text form of the name is checked as well as its meaning.
TEST(DiskPaths, ADiskFilesPathIsForTheFileApiAndOthersAreNone) {
    EXPECT_EQ(diskFilePath(R"(C:\work\plan.txt)"), std::wstring(LR"(C:\work\plan.txt)"));
    EXPECT_EQ(diskFilePath("已加密_plan.txt"), std::wstring(L"已加密_plan.txt"));
    EXPECT_EQ(diskFilePath(R"(C:\work\nul.txt)"), std::nullopt);
    EXPECT_EQ(diskFilePath(""), std::nullopt);
    // A lone surrogate, as narrowName writes it, and bytes that are no UTF-8.
    EXPECT_EQ(diskFilePath("s\xED\xA0\x80.txt"), std::nullopt);
    EXPECT_EQ(diskFilePath("s\xFF.txt"), std::nullopt);
}

}  // namespace
