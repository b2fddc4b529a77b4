#include "platform/files.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

std::span<const unsigned char> bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(Files, ExistenceIsForFilesNotFolders) {
    TempFolder folder;
    writeFile(folder.file("文件.txt"), "x");
    EXPECT_TRUE(fileExists(folder.file("文件.txt")));
    EXPECT_FALSE(fileExists(folder.file("missing")));
    EXPECT_FALSE(fileExists(folder.file("")));
}

TEST(Files, ReadsWholeFilesOrNothing) {
    TempFolder folder;
    const std::string content = std::string(5'000'000, 'z') + "end";
    writeFile(folder.file("big"), content);
    writeFile(folder.file("empty"), "");
    const std::optional<Bytes> big = readWholeFile(folder.file("big"));
    ASSERT_TRUE(big);
    EXPECT_EQ(std::string(big->begin(), big->end()), content);
    EXPECT_EQ(readWholeFile(folder.file("empty")), Bytes{});
    EXPECT_FALSE(readWholeFile(folder.file("missing")));
    EXPECT_FALSE(readWholeFile(folder.file("")));
}

TEST(Files, ReplacingFileTouchesTheTargetOnlyAtCommit) {
    TempFolder folder;
    const std::string target = folder.file("已加密 target.bin");
    writeFile(target, "old");
    {
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(bytes("new content")));
        EXPECT_EQ(readFile(target), "old");
        ASSERT_TRUE(file->commit());
    }
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"已加密 target.bin"});
}

TEST(Files, UncommittedOrFailedWritesLeaveNoTrace) {
    TempFolder folder;
    const std::string target = folder.file("target");
    writeFile(target, "old");
    {
        std::optional<ReplacingFile> file = ReplacingFile::create(target);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(bytes("abandoned")));
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});

    std::filesystem::create_directory(fsPath(folder.file("a folder")));
    EXPECT_FALSE(writeWholeFile(folder.file("a folder"), bytes("x")));
    EXPECT_FALSE(writeWholeFile(folder.file("no such folder/x"), bytes("x")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a folder", "target"}));
}

}  // namespace
