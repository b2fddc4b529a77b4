#include <gtest/gtest.h>

#include <iterator>

#include "cli/cli_run.h"
#include "planted_dlls_win32.h"
#include "platform/system_libraries_win32.h"
#include "temp_folder.h"

namespace {

// morvane-cli.exe unpacked from the zip beside DLLs named as those the
// programs take from System32 only loads none of them, and works.
TEST(MorvaneCliDllSearch, ADllBesideTheProgramIsNeverLoaded) {
    TempFolder unpacked;
    const PlantedDlls planted(unpacked, MORVANE_SHIPPED_CLI,
                              {std::begin(SYSTEM32_ONLY_DLLS), std::end(SYSTEM32_ONLY_DLLS)});
    ASSERT_TRUE(planted.ready());
    TempFolder work;
    const std::string input = work.file("原文.txt");
    const std::string encrypted = work.file("已加密_原文.txt");
    const std::string decrypted = work.file("已解密_原文.txt");
    writeFile(input, "the plan");
    for (const auto& [command, file, output] :
         {std::tuple{"encrypt", input, encrypted}, std::tuple{"decrypt", encrypted, decrypted}}) {
        SCOPED_TRACE(command);
        const CliRun run = runMorvaneCliCopy(planted.program(), {command, file, "--password-stdin"},
                                             "口令 pass\n");
        EXPECT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(readFile(decrypted), "the plan");
    EXPECT_EQ(planted.marks(), std::vector<std::string>{});
}

}  // namespace
