#include <string>
#include <vector>

#include "window/e2e/e2e_test.h"

namespace {

using AboutAndOnTopTest = E2eTest;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(AboutAndOnTopTest, AboutBoxShowsTheIntroductionWithTheWindowLoweredMeanwhile) {
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    ASSERT_TRUE(app.isTopMost());

    app.click(ID_ABOUT_BUTTON);
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Morvane 最终版");
    EXPECT_FALSE(box->hasIcon);
    const std::vector<std::string> lines = linesOf(box->text);
    ASSERT_EQ(lines.size(), 18u) << box->text;
    const std::vector<std::string> fixedLines = {
        "简介：",
        "",
        "本软件可对任何文件进行加密和解密，具有操作方便，加密迅速等特点。",
        "测试加密191M的电影只要20秒。软件支持拖放文件，可快速选择要加密的文件。",
        "文件加密后，必须用本软件解密才可正常使用。",
        "本软件适合少量及小量文件的加密，批量及大量文件建议使用隐藏类加密工具。",
        "",
        "用法：",
        "",
        "可直接拖拽文件到窗口上，",
        "也可以拖拽文件到软件的图标上启动软件，",
        "软件会自动获取文件的路径。",
        "",
        "联系方式：",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 15), fixedLines);
    EXPECT_EQ(lines[15].rfind("Mail:", 0), 0u) << lines[15];
    EXPECT_EQ(lines[16].rfind("Home:", 0), 0u) << lines[16];
    EXPECT_EQ(lines[17].rfind("From:", 0), 0u) << lines[17];
    // While a box is up the window gives up its on-top place, so that the box
    // is never hidden behind it.
    EXPECT_FALSE(app.isTopMost());

    ASSERT_TRUE(pressOk(*box));
    EXPECT_TRUE(pollFor([&] { return app.isTopMost(); }));
}

TEST_F(AboutAndOnTopTest, OnTopFollowsItsBoxAndMessageBoxesLeaveItOff) {
    MorvaneApp app;
    ASSERT_TRUE(app.isUp());
    ASSERT_TRUE(app.isTopMost());

    app.click(ID_ON_TOP_CHECK);
    ASSERT_TRUE(pollFor([&] { return !app.isTopMost(); }));
    EXPECT_FALSE(app.isChecked(ID_ON_TOP_CHECK));

    app.click(ID_ABOUT_BUTTON);
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box);
    ASSERT_TRUE(pressOk(*box));
    // The About handler runs on the window's thread: once the window answers
    // again, whatever follows the box has been done.
    ASSERT_TRUE(app.title());
    EXPECT_FALSE(app.isTopMost());

    app.click(ID_ON_TOP_CHECK);
    EXPECT_TRUE(pollFor([&] { return app.isTopMost(); }));
    EXPECT_TRUE(app.isChecked(ID_ON_TOP_CHECK));
}

}  // namespace
