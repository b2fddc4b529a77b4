// A ReplacingFile makes, renames and removes its temporary file in the
// folder that it held open when it was made, whatever becomes of that
// folder's name, and the file stays its owner's alone until it is the
// target.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "folder_watch_posix.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace {

std::span<const unsigned char> bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::vector<std::string> namesIn(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(path), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The output's folder is moved away while the file is written: a commit
// into it would put the output where the run does not say it wrote it, so
// it fails, and the temporary file goes from the folder it is in. A name
// that still leads to the folder, through a link, is the folder.
TEST(HeldFolder, ACommitGoesOnlyIntoTheFolderThatThePathStillLeadsTo) {
    const struct {
        const char* what;
        bool newFolderAtTheName;
        bool linkAtTheName;
        bool committed;
    } cases[] = {
        {"renamed", false, false, false},
        {"renamed, and a new folder made under its name", true, false, false},
        {"renamed, and its name a link to it", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        const std::string folder = root.file("dir");
        const std::string moved = root.file("dir.real");
        std::filesystem::create_directory(fsPath(folder));
        std::optional<ReplacingFile> file = ReplacingFile::create(folder + "/target");
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeAt(0, bytes("the whole plaintext")));
        std::filesystem::rename(fsPath(folder), fsPath(moved));
        if (c.newFolderAtTheName) std::filesystem::create_directory(fsPath(folder));
        if (c.linkAtTheName) std::filesystem::create_directory_symlink("dir.real", fsPath(folder));

        EXPECT_EQ(file->commit(folder + "/target", ExistingTarget::Keep), c.committed);
        file.reset();
        if (c.committed) {
            EXPECT_EQ(namesIn(moved), std::vector<std::string>{"target"});
            EXPECT_EQ(readFile(moved + "/target"), "the whole plaintext");
        } else {
            EXPECT_EQ(namesIn(moved), std::vector<std::string>{});
        }
        if (c.newFolderAtTheName) {
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
        }
    }
}

// A name the file system cannot take is found when the file is made,
// before anything is written, rather than at the rename after all of it.
TEST(HeldFolder, ATargetNameLongerThanTheFileSystemTakesMakesNoFile) {
    TempFolder folder;
    const long longest = pathconf(folder.file("").c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 0);
    const std::string fits(static_cast<std::size_t>(longest), 'n');
    const std::string tooLong(static_cast<std::size_t>(longest) + 1, 'n');
    EXPECT_FALSE(ReplacingFile::create(folder.file(tooLong)));
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
    std::optional<ReplacingFile> file = ReplacingFile::create(folder.file(fits));
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->commit(folder.file(fits), ExistingTarget::Keep));
    EXPECT_EQ(folder.names(), std::vector<std::string>{fits});
}

// Its permissions change once, through its descriptor, after the rename:
// under its temporary name, which a failure or a kill may leave, it is
// never anyone's but its owner's. A file that replaces none has no name
// until it is linked in as the target. The folder sees each of these
// happen.
TEST(HeldFolder, TheTemporaryFileGetsItsPermissionsOnlyOnceItIsTheTarget) {
    const mode_t previous = umask(022);
    for (const ExistingTarget existing : {ExistingTarget::Keep, ExistingTarget::Replace}) {
        TempFolder folder;
        const std::string target = folder.file("target");
        if (existing == ExistingTarget::Replace) {
            writeFile(target, "old");
            ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        }
        const FolderWatch watch(folder.file(""));
        ASSERT_TRUE(watch.watching());
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        const std::vector<std::string> names = folder.names();
        ASSERT_TRUE(file->writeAt(0, bytes("new")));
        ASSERT_TRUE(file->commit(target, existing));
        if (existing == ExistingTarget::Replace) {
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(watch.events(),
                      (std::vector<std::string>{"create " + names.front(), "moved to target",
                                                "attrib target"}));
        } else {
            EXPECT_EQ(names, std::vector<std::string>{});
            // inotify names a change made through the descriptor of a file
            // made without a name by the one the kernel gave it, "#INODE".
            const std::vector<std::string> events = watch.events();
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[0], "create target");
            EXPECT_TRUE(events[1].starts_with("attrib ")) << events[1];
        }
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, existing == ExistingTarget::Replace ? 0640u : 0644u);
    }
    umask(previous);
}

}  // namespace
