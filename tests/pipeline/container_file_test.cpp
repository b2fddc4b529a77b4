// A container named by its path: opened, let go of, and opened again after
// the save dialog, when it must still be the file that was checked.
#include "pipeline/container_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "plain_stream.h"
#include "temp_folder.h"

namespace {

const std::string PASSWORD = "口令 pass";

TEST(ContainerFile, MissingOrUnopenableFilesAreUnreadable) {
    TempFolder folder;
    const std::string path = folder.file("c.enc");
    ContainerFile container;
    EXPECT_EQ(container.open(path, PASSWORD), Verdict::Unreadable);
    std::filesystem::create_directory(fsPath(path));
    EXPECT_EQ(container.open(path, PASSWORD), Verdict::Unreadable);
}

TEST(ContainerFile, OpenedAgainItMustHoldTheSameHeaderAndSize) {
    const auto append = [](const std::string& path) { writeFile(path, readFile(path) + "x"); };
    const struct {
        const char* what;
        std::function<void(const std::string&)> meanwhile;
        Verdict verdict;
    } cases[] = {
        {"left as it was", [](const std::string&) {}, Verdict::Sound},
        {"a byte after its header altered",
         [](const std::string& path) {
             std::string bytes = readFile(path);
             bytes[100] = static_cast<char>(bytes[100] ^ 1);
             writeFile(path, bytes);
         },
         Verdict::Sound},
        {"a byte appended", append, Verdict::Tampered},
        {"sealed again under the same password",
         [](const std::string& path) {
             ASSERT_TRUE(writePlainStream(path, PASSWORD, bytesOf("the stream")));
         },
         Verdict::Tampered},
        {"cut inside its header",
         [](const std::string& path) { writeFile(path, readFile(path).substr(0, 40)); },
         Verdict::Tampered},
        {"removed", [](const std::string& path) { std::filesystem::remove(fsPath(path)); },
         Verdict::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.file("c.enc");
        ASSERT_TRUE(writePlainStream(path, PASSWORD, bytesOf("the stream")));
        ContainerFile container;
        ASSERT_EQ(container.open(path, PASSWORD), Verdict::Sound);
        container.close();
        c.meanwhile(path);
        EXPECT_EQ(container.reopen(), c.verdict);
    }
}

}  // namespace
