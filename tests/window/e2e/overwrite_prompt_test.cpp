#include <string>
#include <vector>

#include "container_header.h"
#include "window/e2e/e2e_test.h"

namespace {

using OverwritePromptTest = E2eTest;

// Presses OK on a name that exists and returns the prompt the dialog puts up
// in front of itself: a Yes/No box, which no message of the program's is. Its
// words are the system's own (Wine's do not name the file).
void expectOverwritePrompt(const MorvaneApp& app, const FileDialog& dialog,
                           MessageBoxSeen& prompt) {
    dialog.clickOk();
    const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
    ASSERT_TRUE(box) << "no box after choosing an existing file";
    ASSERT_TRUE(hasButton(*box, IDYES) && hasButton(*box, IDNO))
        << "choosing an existing file asked nothing; the box says: " << box->text;
    prompt = *box;
}

TEST_F(OverwritePromptTest, NoKeepsTheFileAndGoesBackToTheDialogYesReplacesIt) {
    const std::string name = "报告.txt";
    const std::string original = "the report's own bytes\r\n";
    const std::string older = "an older file of the same name";
    writeFile(folder_.file(name), original);
    MorvaneApp app({folder_.file(name)});
    ASSERT_TRUE(app.isUp());
    ASSERT_NO_FATAL_FAILURE(typePasswords(app, "口令 password", "口令 password"));

    for (const RoundTripStep& step : roundTripSteps(name)) {
        SCOPED_TRACE(step.what);
        const std::string target = folder_.file(step.targetName);
        writeFile(target, older);
        const std::vector<std::string> files = folder_.names();
        app.click(step.button);
        const std::optional<FileDialog> dialog = FileDialog::waitFor(app.processId());
        ASSERT_TRUE(dialog) << "no save dialog appeared";
        ASSERT_EQ(dialog->fileName(), step.targetName);

        MessageBoxSeen prompt;
        ASSERT_NO_FATAL_FAILURE(expectOverwritePrompt(app, *dialog, prompt));
        ASSERT_TRUE(pressButton(prompt, IDNO));
        EXPECT_TRUE(dialog->isOpen()) << "No closed the save dialog";
        EXPECT_EQ(readFile(target), older);
        EXPECT_EQ(folder_.names(), files);

        ASSERT_NO_FATAL_FAILURE(expectOverwritePrompt(app, *dialog, prompt));
        ASSERT_TRUE(pressButton(prompt, IDYES));
        const std::optional<MessageBoxSeen> box = waitForMessageBox(app.processId());
        ASSERT_TRUE(box) << "no message box after Yes";
        EXPECT_EQ(box->text, step.successText + target + "”成功！");
        ASSERT_TRUE(pressOk(*box));
        ASSERT_TRUE(waitUntilIdle(app));
        EXPECT_EQ(folder_.names(), files);
    }
    EXPECT_TRUE(containerHeader(readFile(folder_.file("已加密_" + name))))
        << "Yes did not replace the older file with the encrypted one";
    EXPECT_EQ(readFile(folder_.file("已解密_" + name)), original);
}

}  // namespace
