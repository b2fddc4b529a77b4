// In a folder that a group shares (2770, no sticky bit), another member of
// the group swaps a name for a file of their own in the moment that the
// run gives its output the target's name: the temporary name just before
// the rename, or the target just after the link. The run is held still in
// that moment by the LD_PRELOAD library commit_pause_posix.cpp. It must
// fail, and no file anywhere holds a byte of the plaintext: the other
// user's file stays theirs, and the run's own, wherever it has been put,
// is emptied.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli/cli_run.h"
#include "cli/cli_texts.h"
#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// Users and a group that need no entry in /etc/passwd: setpriv and the
// calls below take bare ids.
constexpr uid_t RUNNING_USER = 1000;
constexpr uid_t OTHER_USER = 1001;
constexpr gid_t SHARED_GROUP = 1002;

enum class Swap {
    // The name is moved away and a file of the other user's put under it.
    MoveAndReplace,
    // The name and a file of the other user's trade places at once.
    Exchange,
};

// As the other user, a member of the shared group: swaps `name` in the
// folder for a file of their own, which anyone may read, and keeps what
// was under it as "stolen".
bool swapAsOtherUser(const std::string& folder, const std::string& name, Swap how) {
    const pid_t child = fork();
    if (child == 0) {
        const gid_t groups[] = {SHARED_GROUP};
        if (setgroups(1, groups) != 0 || setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
            setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0) {
            _exit(1);
        }
        umask(0);
        const std::string path = folder + "/" + name;
        const std::string stolen = folder + "/stolen";
        const std::string theirs = how == Swap::Exchange ? stolen : path;
        if (how == Swap::MoveAndReplace && rename(path.c_str(), stolen.c_str()) != 0) _exit(2);
        const int file = open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (file < 0 || write(file, "theirs", 6) != 6) _exit(3);
        close(file);
        if (how == Swap::Exchange &&
            renameat2(AT_FDCWD, stolen.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Waits for the library to say which name is in play.
std::string pausedAt(const TempFolder& signals, CliProcess& cli) {
    const std::string paused = signals.file("paused");
    while (!std::filesystem::exists(fsPath(paused))) {
        if (!cli.running()) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return readFile(paused);
}

// Every regular file under the folder that holds any 4 KiB of the data.
std::vector<std::string> holdersOf(const std::string& folder, const std::string& data) {
    std::vector<std::string> holders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fsPath(folder))) {
        if (!entry.is_regular_file()) continue;
        const std::string content = readFile(entry.path().string());
        for (std::size_t at = 0; at + 4096 <= data.size(); at += 4096) {
            if (content.find(data.substr(at, 4096)) != std::string::npos) {
                holders.push_back(entry.path().string());
                break;
            }
        }
    }
    return holders;
}

TEST(SwappedName, AnotherUsersSwapAtTheCommitFailsTheRunAndLeavesThePlaintextNowhere) {
    if (geteuid() != 0) GTEST_SKIP() << "running as two users needs root";
    const struct {
        const char* what;
        bool replacing;  // the target is the user's own file, with --force
        bool withoutNamelessFiles;
        const char* when;  // the library's pause: "before" or "after" the call
        Swap how;
    } cases[] = {
        {"the temporary name, before the rename over the user's file", true, false, "before",
         Swap::MoveAndReplace},
        {"the temporary name, exchanged before the rename over the user's file", true, false,
         "before", Swap::Exchange},
        {"the temporary name, before the rename to a new name", false, true, "before",
         Swap::MoveAndReplace},
        {"the target, right after a nameless file is linked in", false, false, "after",
         Swap::MoveAndReplace},
    };
    TempFolder root;
    const std::string data = someBytes(std::size_t{3} << 20);
    const std::string container = root.file("data.enc");
    writeFile(root.file("data.bin"), data);
    ASSERT_EQ(encryptFile(root.file("data.bin"), container, PASSWORD).boxes().back(),
              successBox("加密", container));
    ASSERT_EQ(chmod(container.c_str(), 0644), 0);
    std::filesystem::remove(fsPath(root.file("data.bin")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = root.file("shared");
        std::filesystem::create_directory(fsPath(shared));
        ASSERT_EQ(chown(shared.c_str(), 0, SHARED_GROUP), 0);
        ASSERT_EQ(chmod(shared.c_str(), 02770), 0);
        const std::string target = shared + "/out";
        if (c.replacing) {
            writeFile(target, "the user's own old file");
            ASSERT_EQ(chown(target.c_str(), RUNNING_USER, SHARED_GROUP), 0);
        }
        TempFolder signals;
        ASSERT_EQ(chmod(signals.file("").c_str(), 0777), 0);

        std::vector<std::string> arguments = {"decrypt", container, "-o", target,
                                              "--password-stdin"};
        if (c.replacing) arguments.push_back("--force");
        const std::string script =
            std::string("MORVANE_PAUSE_FOLDER='") + shared + "' MORVANE_PAUSE_WHEN=" + c.when +
            " MORVANE_PAUSE_SIGNALS='" + signals.file("") +
            "' MORVANE_PAUSE_NO_TMPFILE=" + (c.withoutNamelessFiles ? "1" : "0") +
            " LD_PRELOAD='" MORVANE_COMMIT_PAUSE
            "' exec setpriv --reuid=1000 --regid=1002 --groups=1002 \"$0\" \"$@\"";
        CliProcess cli(arguments, PASSWORD, {.umask = 022, .shellScript = script});
        ASSERT_TRUE(cli.started());
        const std::string name = pausedAt(signals, cli);
        ASSERT_NE(name, "") << "the run ended before its commit";
        EXPECT_TRUE(swapAsOtherUser(shared, name, c.how));
        writeFile(signals.file("resume"), "");
        const CliRun run = cli.finish();

        EXPECT_EQ(run.status, 5) << run.out << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(
            run.err.rfind("morvane-cli: “" + target + "”: cannot write the decrypted file", 0), 0u)
            << run.err;
        EXPECT_EQ(holdersOf(root.file(""), data), std::vector<std::string>{});
        struct stat stolen {};
        ASSERT_EQ(lstat((shared + "/stolen").c_str(), &stolen), 0);
        EXPECT_EQ(stolen.st_size, 0);
        std::filesystem::remove_all(fsPath(shared));
    }
}

}  // namespace
