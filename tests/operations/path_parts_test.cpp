#include "operations/path_parts.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    std::string path;
    std::string name;
    std::string directory;
    std::string extension;
};

void expectParts(const std::vector<PathCase>& cases) {
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileNamePart(c.path), c.name);
        EXPECT_EQ(directoryPart(c.path), c.directory);
        EXPECT_EQ(extensionPart(c.path), c.extension);
    }
}

TEST(PathParts, SplitsOnForwardSlashes) {
    expectParts({
        {"/home/ann/plan.xls", "plan.xls", "/home/ann", ".xls"},
        {"/a.txt", "a.txt", "", ".txt"},
        {"plan.tar.gz", "plan.tar.gz", "", ".gz"},
        // The shell's extension rule stops only at backslashes and spaces.
        {"/docs/my.dir/README", "README", "/docs/my.dir", ".dir/README"},
        {"/docs/my dir.x/README", "README", "/docs/my dir.x", ".x/README"},
        {"/docs/plan. old", "plan. old", "/docs", ""},
        {"/docs/已加密_报告 最终.doc", "已加密_报告 最终.doc", "/docs", ".doc"},
        {"/docs/", "", "/docs", ""},
        {"", "", "", ""},
    });
}

#ifdef _WIN32
TEST(PathParts, SplitsOnBackslashesOnWindows) {
    expectParts({
        {"D:\\docs\\plan.xls", "plan.xls", "D:\\docs", ".xls"},
        {"C:\\a.txt", "a.txt", "C:", ".txt"},
        {"C:\\a\\b/c.txt", "c.txt", "C:\\a\\b", ".txt"},
        {"plan", "plan", "", ""},
    });
}
#endif

TEST(SuggestOutputName, AnyPrefixGivesWayToTheTarget) {
    const struct {
        std::string name;
        const std::string& target;
        std::string expected;
    } cases[] = {
        {"a.txt", ENCRYPTED_PREFIX, "已加密_a.txt"},
        {"a.txt", DECRYPTED_PREFIX, "已解密_a.txt"},
        {"已加密_a.txt", DECRYPTED_PREFIX, "已解密_a.txt"},
        {"已解密_a.txt", ENCRYPTED_PREFIX, "已加密_a.txt"},
        {"已加密_b.txt", ENCRYPTED_PREFIX, "已加密_b.txt"},
        {"已加密_", DECRYPTED_PREFIX, "已解密_"},
        {"x已加密_y", ENCRYPTED_PREFIX, "已加密_x已加密_y"},
        {"已加密_已解密_a", ENCRYPTED_PREFIX, "已加密_已解密_a"},
        // Shorter than a prefix, and a prefix's first bytes only.
        {"已加", DECRYPTED_PREFIX, "已解密_已加"},
        {"", ENCRYPTED_PREFIX, "已加密_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suggestOutputName(c.name, c.target), c.expected) << c.name;
    }
}

TEST(SuggestOutputName, PrefixesAreTenBytesOfUtf8) {
    EXPECT_EQ(ENCRYPTED_PREFIX.size(), 10u);
    EXPECT_EQ(DECRYPTED_PREFIX.size(), 10u);
}

TEST(SavePreset, PointsAtTheInputsFolderWithItsExtension) {
    const SaveDialogPreset preset = savePreset("/docs/已加密_report.doc", DECRYPTED_PREFIX);
    EXPECT_EQ(preset.filter, "*.doc|*.doc");
    EXPECT_EQ(preset.initialDirectory, "/docs");
    EXPECT_EQ(preset.defaultExtension, "*.doc");
    EXPECT_EQ(preset.fileName, "已解密_report.doc");
}

TEST(SavePreset, WithoutExtensionFiltersEverything) {
    const SaveDialogPreset preset = savePreset("notes", ENCRYPTED_PREFIX);
    EXPECT_EQ(preset.filter, "*|*");
    EXPECT_EQ(preset.initialDirectory, "");
    EXPECT_EQ(preset.defaultExtension, "*");
    EXPECT_EQ(preset.fileName, "已加密_notes");
}

}  // namespace
