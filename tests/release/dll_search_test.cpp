#include <string>
#include <vector>

#include "planted_dlls_win32.h"
#include "release/release_test.h"

namespace {

using InstallerDllSearchTest = ReleaseTest;

// The DLLs the installer loads by name as it runs, as Wine's trace of it
// shows. Wine's own user32 loads uxtheme, imm32 and version before any code
// of the installer runs, and its shlwapi links shcore, which Wine looks for
// beside the installer while it binds the installer's own imports; told to
// prefer that folder, it takes them from there. They would show Wine, not
// the installer, and are left out (on Windows imm32 and shcore, from 8.1,
// are KnownDLLs; before 8.1 nothing links shcore).
const std::vector<std::wstring> LOADED_BY_NAME = {
    L"apphelp.dll",  L"dwmapi.dll",   L"oleacc.dll",  L"propsys.dll",
    L"setupapi.dll", L"shfolder.dll", L"userenv.dll",
};

// The installer is run from where downloads land too, beside whatever DLLs
// lie there.
TEST_F(InstallerDllSearchTest, ADllBesideTheInstallerIsNeverLoaded) {
    const PlantedDlls planted(folder_, installer(), LOADED_BY_NAME);
    ASSERT_TRUE(planted.ready());
    ASSERT_NO_FATAL_FAILURE(installQuietly(planted.program()));
    expectInstalledIn(defaultInstallFolder(), MORVANE_VERSION);
    EXPECT_EQ(planted.marks(), std::vector<std::string>{});
}

}  // namespace
