#include <string>

#include "release/release_test.h"

namespace {

struct FirstInstall {
    const char* name;
    // Where in the user's profile the first version was put; empty for the
    // installer's default.
    std::string inProfile;
};

void PrintTo(const FirstInstall& first, std::ostream* out) {
    *out << first.name;
}

class UpgradeTest : public ReleaseTest, public ::testing::WithParamInterface<FirstInstall> {};

TEST_P(UpgradeTest, AHigherVersionReplacesTheInstalledOneWhereItIs) {
    const std::string& inProfile = GetParam().inProfile;
    const std::string chosen =
        inProfile.empty() ? "" : knownFolder(FOLDERID_Profile) + "\\" + inProfile;
    // /D= comes last and unquoted, spaces and all.
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer(), chosen.empty() ? "" : "/D=" + chosen));
    const std::string folder = chosen.empty() ? defaultInstallFolder() : chosen;
    expectInstalledIn(folder, MORVANE_VERSION);
    // Files unlike the new version's, as an older version's would be.
    writeFile(folder + "\\morvane.exe", "an older morvane.exe");
    writeFile(folder + "\\使用说明.txt", "an older guide");

    ASSERT_NO_FATAL_FAILURE(installQuietly(nextInstaller()));
    expectInstalledIn(folder, MORVANE_NEXT_VERSION);
    if (!chosen.empty()) {
        EXPECT_FALSE(fileExists(defaultInstallFolder()));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UpgradeTest,
                         ::testing::Values(FirstInstall{"InTheDefaultFolder", ""},
                                           FirstInstall{"InAChosenFolder", "自选 程序\\Morvane"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
