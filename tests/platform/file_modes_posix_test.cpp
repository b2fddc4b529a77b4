// Permissions of what a ReplacingFile writes: its temporary file is its
// owner's alone, as it may hold a plaintext; the committed file has the
// permissions of the file it replaced, or those of a new file under the
// umask, as cp gives; and it never replaces what is not a file or a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include "nameless_file_posix.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace {

std::span<const unsigned char> bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

// Sets the process's umask for the scope of one case.
class Umask {
  public:
    explicit Umask(mode_t mask) : previous_(umask(mask)) {}
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { umask(previous_); }

  private:
    mode_t previous_;
};

TEST(FileModes, TheTemporaryFileIsTheOwnersAloneWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(replacing ? "under a temporary name" : "with no name yet");
            const Umask set(mask);
            TempFolder folder;
            if (replacing) writeFile(folder.file("target"), "old");
            std::optional<ReplacingFile> file = ReplacingFile::create(folder.file("target"));
            ASSERT_TRUE(file);
            const std::vector<std::string> names = folder.names();
            std::optional<std::string> temporary = namelessFileIn(folder.file(""), 0);
            if (replacing) {
                ASSERT_EQ(names.size(), 2u);
                temporary = folder.file(names[0]);
            }
            ASSERT_TRUE(temporary);
            // stat, which follows the path through /proc to a nameless file.
            struct stat status {};
            ASSERT_EQ(stat(temporary->c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0600u) << *temporary;
        }
    }
}

TEST(FileModes, TheCommittedFileKeepsTheReplacedFilesModeOrGetsANewFilesOne) {
    const struct {
        const char* what;
        mode_t mask;
        std::optional<mode_t> before;  // of the file replaced, if any
        ExistingTarget existing;
        mode_t after;
    } cases[] = {
        {"new, umask 022", 022, std::nullopt, ExistingTarget::Keep, 0644},
        {"new, umask 077", 077, std::nullopt, ExistingTarget::Keep, 0600},
        {"new, umask 002", 002, std::nullopt, ExistingTarget::Keep, 0664},
        {"new, with leave to replace", 022, std::nullopt, ExistingTarget::Replace, 0644},
        {"replacing 0600", 022, 0600, ExistingTarget::Replace, 0600},
        {"replacing 0640 under umask 077", 077, 0640, ExistingTarget::Replace, 0640},
        {"replacing 0755", 022, 0755, ExistingTarget::Replace, 0755},
        {"replacing 0444", 022, 0444, ExistingTarget::Replace, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = folder.file("target");
        if (c.before) {
            writeFile(target, "old");
            ASSERT_EQ(chmod(target.c_str(), *c.before), 0);
        }
        const Umask set(c.mask);
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("new")));
        ASSERT_TRUE(file->commit(target, c.existing));
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(modeOf(target), c.after);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});
    }
}

// A replacing commit keeps the permissions of the file it replaces only
// when that is the caller's own file that stood there when the temporary
// file was made: not those of a file put there meanwhile, nor of another
// user's, who could have chosen them to read what is written (a shared
// folder where both may write).
TEST(FileModes, OnlyTheCallersOwnFileThatStoodThereGivesItsPermissions) {
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        bool othersBefore;        // another user's file stood there at the start
        bool swappedAfterCreate;  // and another file was put there meanwhile...
        bool swappedIsOthers;     // ...by another user
        mode_t after;
    } cases[] = {
        {"the caller's own file, still there", false, false, false, 0640},
        {"the caller's own, then another of its own put there", false, true, false, 0644},
        {"the caller's own, then another user's put there", false, true, true, 0644},
        {"another user's file", true, false, false, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.othersBefore || c.swappedIsOthers) && !root) continue;  // only root can chown
        TempFolder folder;
        const std::string target = folder.file("target");
        // Made beside it and renamed over it, so that it is another file:
        // one made after the other was removed may get its inode number.
        const auto putFile = [&](bool others) {
            const std::string made = folder.file("made");
            writeFile(made, "old");
            ASSERT_EQ(chmod(made.c_str(), others ? 0666 : 0640), 0);
            if (others) {
                ASSERT_EQ(chown(made.c_str(), 1001, 1001), 0);
            }
            std::filesystem::rename(fsPath(made), fsPath(target));
        };
        putFile(c.othersBefore);
        const Umask set(022);
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("new")));
        if (c.swappedAfterCreate) putFile(c.swappedIsOthers);
        ASSERT_TRUE(file->commit(target, ExistingTarget::Replace));
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(modeOf(target), c.after);
    }
}

// With leave to replace, a link is replaced by the file, itself: what it
// points to, a file, a folder or a device, is never written through it.
TEST(FileModes, ALinkIsReplacedItselfWithANewFilesMode) {
    TempFolder folder;
    writeFile(folder.file("pointed"), "pointed at");
    ASSERT_EQ(chmod(folder.file("pointed").c_str(), 0600), 0);
    std::filesystem::create_directory(fsPath(folder.file("folder")));
    for (const char* pointed : {"pointed", "folder", "/dev/null", "missing"}) {
        SCOPED_TRACE(pointed);
        const std::string link = folder.file("link");
        std::filesystem::create_symlink(pointed, fsPath(link));
        const Umask set(022);
        std::optional<ReplacingFile> file = ReplacingFile::create(link);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("new")));
        ASSERT_TRUE(file->commit(link, ExistingTarget::Replace));
        EXPECT_FALSE(std::filesystem::is_symlink(fsPath(link)));
        EXPECT_EQ(readFile(link), "new");
        EXPECT_EQ(modeOf(link), 0644u);
        std::filesystem::remove(fsPath(link));
    }
    EXPECT_EQ(readFile(folder.file("pointed")), "pointed at");
    EXPECT_EQ(modeOf(folder.file("pointed")), 0600u);
    EXPECT_TRUE(std::filesystem::is_empty(fsPath(folder.file("folder"))));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"folder", "pointed"}));
}

TEST(FileModes, WhatIsNeitherAFileNorALinkIsNeverReplaced) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::vector<std::string> targets = {fifo};
    // A device of the folder's own, rather than risk the machine's.
    const std::string device = folder.file("null device");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets.push_back(device);
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("new")));
        EXPECT_FALSE(file->commit(target, ExistingTarget::Replace));
        struct stat status {};
        ASSERT_EQ(lstat(target.c_str(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode));
    }
    std::vector<std::string> names = {"fifo"};
    if (targets.size() > 1) names.push_back("null device");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.names(), names);
}

}  // namespace
