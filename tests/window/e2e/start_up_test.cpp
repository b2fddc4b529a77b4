#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"

namespace {

constexpr char HINT_TEXT[] = "可直接拖拽文件到这里";

using StartUpTest = E2eTest;

TEST_F(StartUpTest, WithoutArgumentsTheWindowShowsItsStartContents) {
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());

    EXPECT_EQ(app.title(), "Morvane");
    EXPECT_EQ(app.text(ID_PATH_EDIT), HINT_TEXT);
    for (int box : {ID_PASSWORD_EDIT, ID_CONFIRM_EDIT}) {
        EXPECT_EQ(app.text(box), "");
        EXPECT_EQ(app.passwordChar(box), L'*');
    }
    EXPECT_EQ(app.text(ID_REMEMBER_BUTTON), "记住密码");
    EXPECT_TRUE(app.isChecked(ID_ON_TOP_CHECK));
    EXPECT_TRUE(app.isTopMost());
    EXPECT_FALSE(app.isChecked(ID_SHOW_CHECK));
}

TEST_F(StartUpTest, FirstArgumentGoesIntoThePathBoxUnlessEmpty) {
    const std::string file = folder_.file("季度 报告.txt");
    writeFile(file, "data");
    const struct {
        std::vector<std::string> arguments;
        std::string pathBox;
    } cases[] = {
        {{file}, file},
        {{file, "second argument"}, file},
        {{""}, HINT_TEXT},
        {{"", file}, HINT_TEXT},
    };
    for (const auto& [arguments, pathBox] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        MorvaneApp app(arguments);
        ASSERT_TRUE(app.isUp());
        EXPECT_EQ(app.text(ID_PATH_EDIT), pathBox);
    }
}

TEST_F(StartUpTest, ShowPasswordUnmasksAndMasksBothBoxes) {
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "one", "two"));

    const auto bothMaskedWith = [&](wchar_t mask) {
        return pollFor([&] {
            return app.passwordChar(ID_PASSWORD_EDIT) == mask &&
                   app.passwordChar(ID_CONFIRM_EDIT) == mask;
        });
    };
    app.click(ID_SHOW_CHECK);
    EXPECT_TRUE(bothMaskedWith(L'\0'));
    EXPECT_TRUE(app.isChecked(ID_SHOW_CHECK));

    app.click(ID_SHOW_CHECK);
    EXPECT_TRUE(bothMaskedWith(L'*'));
    EXPECT_FALSE(app.isChecked(ID_SHOW_CHECK));
    EXPECT_EQ(app.text(ID_PASSWORD_EDIT), "one");
    EXPECT_EQ(app.text(ID_CONFIRM_EDIT), "two");
}

TEST_F(StartUpTest, BrowseTakesTheChosenFileIntoThePathBox) {
    const std::string file = folder_.file("选中 的.bin");
    writeFile(file, "data");
    // A bare name is looked up in the folder the dialog starts in, which is
    // the program's own.
    const struct {
        std::string typed, pathBox;
    } cases[] = {
        {file, file},
        {"morvane.exe", morvaneExePath()},
    };
    for (const auto& [typed, pathBox] : cases) {
        SCOPED_TRACE(typed);
        MorvaneApp app;
        ASSERT_TRUE(app.isUp());
        app.click(ID_BROWSE_BUTTON);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no open dialog appeared";
        EXPECT_EQ(dialog->fileType(), "所有文件");
        ASSERT_TRUE(dialog->setFileName(typed));
        ASSERT_TRUE(dialog->confirm());
        EXPECT_TRUE(waitForText(app, ID_PATH_EDIT, pathBox))
            << app.text(ID_PATH_EDIT).value_or("<no answer>");
    }
}

}  // namespace
