#include <string>

#include "release/explorer_verb.h"
#include "release/release_test.h"
#include "window/e2e/morvane_app.h"

namespace {

using RunningProgramTest = ReleaseTest;

TEST_F(RunningProgramTest, SetupChangesNothingAndEndsAtOnceUntilTheProgramIsClosed) {
    ASSERT_NO_FATAL_FAILURE(installQuietly(installer()));
    const std::string folder = defaultInstallFolder();
    MorvaneApp app(startCommandLine("\"" + folder + "\\morvane.exe\""));
    ASSERT_TRUE(app.isUp());

    // Exit code 2: NSIS's for an installation the script aborted.
    const SetupRun upgrade = installSilently(nextInstaller());
    EXPECT_TRUE(upgrade.ended) << "the installer did not end: a dialog may be waiting";
    EXPECT_EQ(upgrade.exitCode, 2u);
    expectInstalledIn(folder, MORVANE_VERSION);

    const SetupRun uninstall = uninstallSilently();
    EXPECT_TRUE(uninstall.ended) << "the uninstaller did not end: a dialog may be waiting";
    expectInstalledIn(folder, MORVANE_VERSION);
    EXPECT_FALSE(app.hasExited());

    app.close();
    ASSERT_TRUE(app.waitForExit());
    ASSERT_NO_FATAL_FAILURE(installQuietly(nextInstaller()));
    expectInstalledIn(folder, MORVANE_NEXT_VERSION);
}

}  // namespace
