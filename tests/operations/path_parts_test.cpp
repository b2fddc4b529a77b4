#include "operations/path_parts.h"

#include <gtest/gtest.h>

#include "platform/folder_of.h"

namespace {

struct PathCase {
    std::string path;
    std::string name;
    std::string extension;
};

void expectParts(const std::vector<PathCase>& cases) {
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileNamePart(c.path), c.name);
        EXPECT_EQ(folderOf(c.path) + c.name, c.path);
        EXPECT_EQ(extensionPart(c.path), c.extension);
    }
}

TEST(PathParts, SplitsOnForwardSlashes) {
    expectParts({
        {"/home/ann/plan.xls", "plan.xls", ".xls"},
        {"/a.txt", "a.txt", ".txt"},
        {"plan.tar.gz", "plan.tar.gz", ".gz"},
        // The shell's extension rule stops only at backslashes and spaces.
        {"/docs/my.dir/README", "README", ".dir/README"},
        {"/docs/my dir.x/README", "README", ".x/README"},
        {"/docs/plan. old", "plan. old", ""},
        {"/docs/已加密_报告 最终.doc", "已加密_报告 最终.doc", ".doc"},
        {"/docs/", "", ""},
        {"", "", ""},
    });
}

#ifdef _WIN32
TEST(PathParts, SplitsOnBackslashesOnWindows) {
    expectParts({
        {"D:\\docs\\plan.xls", "plan.xls", ".xls"},
        {"C:\\a.txt", "a.txt", ".txt"},
        {"C:\\a\\b/c.txt", "c.txt", ".txt"},
        {"plan", "plan", ""},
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
    EXPECT_EQ(preset.folder, "/docs/");
    EXPECT_EQ(preset.name, "已解密_report.doc");
    EXPECT_EQ(preset.extension, ".doc");
}

TEST(SavePreset, WithoutExtensionOrFolderGivesTheNameAlone) {
    const SaveDialogPreset preset = savePreset("notes", ENCRYPTED_PREFIX);
    EXPECT_EQ(preset.folder, "");
    EXPECT_EQ(preset.name, "已加密_notes");
    EXPECT_EQ(preset.extension, "");
    EXPECT_EQ(suggestedPath(preset), "已加密_notes");
}

// Where morvane-cli writes when no -o is given, and what the save dialog's
// file-name buffer holds: beside the input, in its folder as it is spelt.
TEST(SavePreset, SuggestsAPathBesideTheInputAsItsFolderIsSpelt) {
    const struct {
        std::string input, expected;
    } cases[] = {
        {"/docs/plan.xls", "/docs/已加密_plan.xls"},
        {"/plan.xls", "/已加密_plan.xls"},  // the root, not the current folder
        {"plan.xls", "已加密_plan.xls"},
        {"docs/plan.xls", "docs/已加密_plan.xls"},
        {"docs/已解密_plan.xls", "docs/已加密_plan.xls"},
#ifdef _WIN32
        {"C:\\plan.xls", "C:\\已加密_plan.xls"},
        {"\\\\server\\share\\plan.xls", "\\\\server\\share\\已加密_plan.xls"},
        {"D:/docs\\plan.xls", "D:/docs\\已加密_plan.xls"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suggestedPath(savePreset(c.input, ENCRYPTED_PREFIX)), c.expected) << c.input;
    }
}

}  // namespace
