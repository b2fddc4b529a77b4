#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/wide_text_win32.h"
#include "release/release_files.h"

namespace {

// Explorer's Details tab of each program names the same maker and licence
// as the installer's does.
TEST(VersionBlocksTest, BothProgramsNameTheInstallersMakerAndLicence) {
    const std::string installer = builtFile(MORVANE_INSTALLER);
    for (const wchar_t* name : {L"CompanyName", L"LegalCopyright"}) {
        const std::optional<std::string> installers = versionText(installer, name);
        ASSERT_TRUE(installers) << "the installer's block has no " << narrow(name);
        for (const char* program : {MORVANE_EXE, MORVANE_CLI}) {
            SCOPED_TRACE(program);
            EXPECT_EQ(versionText(builtFile(program), name), installers);
        }
    }
}

}  // namespace
