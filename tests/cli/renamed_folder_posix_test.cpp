// The output's folder is renamed while a decryption writes into it, as a
// user tidying up does: the run cannot put its output where it says it
// wrote it, so it fails, and its temporary file, the whole plaintext by
// then, goes from the folder it is in, under whatever name that folder has
// now. Nor was it ever readable by others there: it gets its permissions
// only once it is the output.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"
#include "folder_watch_posix.h"
#include "nameless_file_posix.h"
#include "operations/operation_runs.h"

namespace {

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fsPath(path), error);
    return error ? 0 : size;
}

TEST(RenamedFolder, ARunWhoseOutputFolderIsMovedLeavesNothingThere) {
    TempFolder root;
    const std::string container = root.file("data.enc");
    writeFile(root.file("data.bin"), someBytes(std::size_t{96} << 20));
    ASSERT_EQ(encryptFile(root.file("data.bin"), container, PASSWORD).boxes().back(),
              successBox("加密", container));
    const struct {
        const char* what;
        int signal;  // sent once the folder is moved; 0 for none
    } cases[] = {
        {"the run goes on to its commit", 0},
        {"the run is interrupted once the folder is moved", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = root.file("dir");
        const std::string moved = root.file("dir.real");
        std::filesystem::create_directory(fsPath(folder));
        const FolderWatch watch(folder);
        ASSERT_TRUE(watch.watching());
        CliProcess cli({"decrypt", container, "-o", folder + "/out", "--password-stdin"}, PASSWORD);
        ASSERT_TRUE(cli.started());
        const auto temporary = [&] {
            for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder))) {
                return entry.path().string();
            }
            return namelessFileIn(folder, static_cast<pid_t>(cli.id())).value_or("");
        };
        std::string written;
        while ((written = temporary()).empty() || sizeOf(written) < (std::uintmax_t{8} << 20)) {
            ASSERT_TRUE(cli.running()) << "the run ended before its folder was moved";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::filesystem::rename(fsPath(folder), fsPath(moved));
        if (c.signal != 0) cli.interrupt(c.signal);
        const CliRun run = cli.finish();
        if (c.signal != 0) {
            EXPECT_EQ(run.signal, c.signal);
        } else {
            EXPECT_EQ(run.status, 5);
            const std::string failure =
                "morvane-cli: “" + folder + "/out”: cannot write the decrypted file";
            EXPECT_EQ(run.err.rfind(failure, 0), 0u) << run.err;
        }
        EXPECT_TRUE(std::filesystem::is_empty(fsPath(moved)));
        for (const std::string& event : watch.events()) {
            EXPECT_EQ(event.rfind("attrib ", 0), std::string::npos) << event;
        }
        std::filesystem::remove_all(fsPath(moved));
    }
}

}  // namespace
