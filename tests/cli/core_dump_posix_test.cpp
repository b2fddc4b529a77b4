// Ctrl+\ (SIGQUIT at its default) under `ulimit -c unlimited`, in the middle
// of a decryption: a core of the process would hold the plaintext in hand
// and the container's password digest, which lets anyone guess the password
// at the speed of a hash. The run refuses to be dumped; it still ends by the
// signal, as the shell's status tells, and writes no core in the folder it
// runs in.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"
#include "operations/operation_runs.h"

namespace {

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fsPath(path), error);
    return error ? 0 : size;
}

TEST(CoreDump, SigquitWithCoresAllowedEndsTheRunByItAndWritesNoCore) {
    TempFolder sources;
    const std::string container = sources.file("data.enc");
    writeFile(sources.file("data.bin"), someBytes(std::size_t{128} << 20));
    ASSERT_EQ(encryptFile(sources.file("data.bin"), container, PASSWORD).boxes().back(),
              successBox("加密", container));
    TempFolder folder;
    CliProcess cli({"decrypt", container, "-o", folder.file("out.bin"), "--password-stdin"},
                   PASSWORD, {.limits = {{RLIMIT_CORE, RLIM_INFINITY}}, .folder = folder.file("")});
    ASSERT_TRUE(cli.started());
    std::optional<std::string> temporary;
    while (!(temporary = temporaryFile(folder, cli.id())) ||
           sizeOf(*temporary) < (std::uintmax_t{8} << 20)) {
        ASSERT_TRUE(cli.running()) << "the run ended before it could be interrupted";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    cli.interrupt(SIGQUIT);
    const CliRun run = cli.finish();
    EXPECT_EQ(run.signal, SIGQUIT) << run.err;
    EXPECT_FALSE(run.coreDumped);
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

}  // namespace
