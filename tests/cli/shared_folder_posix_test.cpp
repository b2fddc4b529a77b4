// In a folder where two users may write, another user replaces the target
// of a decryption with --force while it runs, with a file of their own that
// anyone may read: the output takes nothing from that file. Its permissions
// come from the file that stood there when the run began, which was the
// user's own, or from the user's umask; never from a file another user
// chose them for.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "cli/folder_state.h"
#include "operations/operation_runs.h"

namespace {

// Two users who need no entry in /etc/passwd: setpriv takes bare ids.
constexpr uid_t RUNNING_USER = 1000;
constexpr uid_t OTHER_USER = 1001;

// As the other user, with umask 0, as in a shell: rm out; : > out.
bool replaceAsOtherUser(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
            setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0) {
            _exit(1);
        }
        umask(0);
        unlink(path.c_str());
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        _exit(file >= 0 && write(file, "theirs", 6) == 6 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(SharedFolder, ATargetThatAnotherUserReplacesGivesTheOutputNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "running as two users needs root";
    TempFolder root;
    const std::string data = someBytes(std::size_t{64} << 20);
    const std::string container = root.file("data.enc");
    writeFile(root.file("data.bin"), data);
    ASSERT_EQ(encryptFile(root.file("data.bin"), container, PASSWORD).boxes().back(),
              successBox("加密", container));
    ASSERT_EQ(chmod(container.c_str(), 0644), 0);
    const std::string shared = root.file("shared");
    std::filesystem::create_directory(fsPath(shared));
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const std::string target = shared + "/out";
    writeFile(target, "the user's own old file");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(chown(target.c_str(), RUNNING_USER, RUNNING_USER), 0);

    CliProcess cli({"decrypt", container, "-o", target, "--force", "--password-stdin"}, PASSWORD,
                   {.umask = 077,
                    .shellScript = "exec setpriv --reuid=1000 --regid=1000 --clear-groups "
                                   "\"$0\" \"$@\""});
    ASSERT_TRUE(cli.started());
    // The run is at work once its temporary file is there.
    for (;;) {
        bool begun = false;
        for (const auto& entry : std::filesystem::directory_iterator(fsPath(shared))) {
            begun = begun || entry.path().filename().string().starts_with(".morvane-");
        }
        if (begun) break;
        ASSERT_TRUE(cli.running()) << "the run ended before the target was replaced";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(replaceAsOtherUser(target));
    const CliRun run = cli.finish();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(target) == data);
    struct stat status {};
    ASSERT_EQ(lstat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, RUNNING_USER);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << std::oct << (status.st_mode & 07777);
}

}  // namespace
