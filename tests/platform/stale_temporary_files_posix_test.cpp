// A run locks its temporary file for as long as it has it open, and the
// sweep of what killed runs left removes only a file it can lock, whatever
// the process id in the name says: a run in another PID namespace or
// container, or on another computer sharing the folder, has an id that
// means nothing here, or that of another process.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <utility>

#include "platform/files.h"
#include "platform/stale_temporary_files.h"
#include "temp_folder.h"

// What the next flock of this process does first, once: the moment between
// the sweep's opening a file and its lock, when another program may act.
std::function<void()> beforeNextLock;

extern "C" int flock(int file, int operation) {
    static const auto realFlock = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    if (beforeNextLock) std::exchange(beforeNextLock, nullptr)();
    return realFlock(file, operation);
}

namespace {

// A process id that no process has here: one past the largest the system
// gives out.
unsigned long unseenProcess() {
    std::ifstream largest("/proc/sys/kernel/pid_max");
    unsigned long most = 0;
    largest >> most;
    return most + 1;
}

std::string temporaryName(unsigned long process, int n) {
    return ".morvane-" + std::to_string(process) + "-" + std::to_string(n) + ".tmp";
}

// A child process that holds a lock on the file until it is let go, as a
// run of another namespace does; its own id plays no part.
class LockHolder {
  public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release_[1]);
            const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            const char locked = file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &locked, 1);
            char end = 0;
            (void)!read(release_[0], &end, 1);  // until the other end closes
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char locked = 0;
        locked_ = read(ready[0], &locked, 1) == 1 && locked == 'y';
        close(ready[0]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { letGo(); }

    bool locked() const { return locked_; }
    void letGo() {
        if (child_ <= 0) return;
        close(release_[1]);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

  private:
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool locked_ = false;
};

TEST(StaleTemporaryFilesLocked, AFileThatAnUnseenRunHoldsStaysUntilItIsLetGo) {
    const unsigned long unseen = unseenProcess();
    ASSERT_GT(unseen, 1u);
    TempFolder folder;
    const std::string held = temporaryName(unseen, 0);
    const std::string left = temporaryName(unseen, 1);
    LockHolder holder(folder.file(held));
    ASSERT_TRUE(holder.locked());
    writeFile(folder.file(left), "left by a killed run");

    removeStaleTemporaryFiles(folder.file("the output"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{held});

    holder.letGo();
    removeStaleTemporaryFiles(folder.file("the output"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

// The file a ReplacingFile writes under a temporary name (one that replaces
// another has one) is locked while it is open: the sweep of another run,
// which cannot see this process, passes it by.
TEST(StaleTemporaryFilesLocked, AReplacingFilesOwnFileIsLockedWhileItIsOpen) {
    TempFolder folder;
    writeFile(folder.file("target"), "old");
    std::optional<ReplacingFile> file = ReplacingFile::create(folder.file("target"));
    ASSERT_TRUE(file);
    const std::vector<std::string> names = folder.names();
    ASSERT_EQ(names.size(), 2u);
    ASSERT_TRUE(names[0].starts_with(".morvane-")) << names[0];
    const int other = open(folder.file(names[0]).c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    file.reset();
    close(other);
}

// Between the sweep's opening a leftover and its lock, the name is given to
// another file (another run's, renamed there): the lock is on the file the
// sweep opened, so what it removes is only that file, and only while the
// name still holds it.
TEST(StaleTemporaryFilesLocked, ANameGivenToAnotherFileBeforeTheLockKeepsThatFile) {
    const unsigned long unseen = unseenProcess();
    TempFolder folder;
    const std::string left = folder.file(temporaryName(unseen, 0));
    writeFile(left, "left by a killed run");
    writeFile(folder.file("another"), "another run's");
    beforeNextLock = [&] { std::filesystem::rename(fsPath(folder.file("another")), fsPath(left)); };
    removeStaleTemporaryFiles(folder.file("the output"));
    EXPECT_FALSE(beforeNextLock) << "the sweep took no lock";
    beforeNextLock = nullptr;
    EXPECT_EQ(folder.names(), std::vector<std::string>{temporaryName(unseen, 0)});
    EXPECT_EQ(readFile(left), "another run's");
}

}  // namespace
