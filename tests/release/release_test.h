#pragma once

#include <gtest/gtest.h>

#include <string>

#include "release/release_files.h"
#include "release/setup_run.h"
#include "temp_folder.h"

// Each test case is a ctest test of its own, so it runs in a fresh Wine
// prefix (scripts/wine-run) where nothing is installed yet.
class ReleaseTest : public ::testing::Test {
  protected:
    static std::string notEnded(const std::string& what, const SetupRun& run) {
        if (run.startError != 0) {
            return "the " + what + " did not start: error " + std::to_string(run.startError);
        }
        return "the " + what + " did not end: a dialog may be waiting";
    }

    static std::string installer() { return builtFile(MORVANE_INSTALLER); }
    // The same files under a higher version, to see an upgrade.
    static std::string nextInstaller() { return builtFile(MORVANE_NEXT_INSTALLER); }

    static void installQuietly(const std::string& setup, const std::string& arguments = {}) {
        const SetupRun run = installSilently(setup, arguments);
        ASSERT_TRUE(run.ended) << notEnded("installer", run);
        ASSERT_EQ(run.exitCode, 0u);
    }

    static void uninstallQuietly() {
        ASSERT_TRUE(registryText(HKEY_CURRENT_USER, UNINSTALL_KEY, L"QuietUninstallString"))
            << "no installed-programs entry to uninstall with";
        const SetupRun run = uninstallSilently();
        ASSERT_TRUE(run.ended) << notEnded("uninstaller", run);
        ASSERT_EQ(run.exitCode, 0u);
    }

    // The release's files, the shortcut, the Explorer entry and the
    // installed-programs entry, all for the installation in this folder.
    static void expectInstalledIn(const std::string& folder, const std::string& version);
    // None of the files, the shortcut, the Explorer entry or the entry.
    static void expectNothingInstalledIn(const std::string& folder);
    // No shortcut, Explorer entry or installed-programs entry.
    static void expectNothingRegistered();

    TempFolder folder_;
};
