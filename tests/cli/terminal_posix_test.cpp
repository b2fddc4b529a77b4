// morvane-cli on a real terminal, a pseudo-terminal of a width the test
// chooses: the line of progress fits it and names the pass it is in, and a
// password typed in the terminal's own character set keys what the window,
// which types UTF-8, opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cli_texts.h"
#include "cli/terminal_session_posix.h"
#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// The columns a terminal gives UTF-8 text, counted here apart from the
// program: the Han characters and full-width forms of the tests' names
// take two.
std::size_t columnsOf(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
            c = c << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        columns += (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFF60) ? 2 : 1;
        at += length;
    }
    return columns;
}

// What the terminal shows, cut where the cursor goes back to the line's
// start or down to the next: each piece is one drawing of a line.
std::vector<std::string> drawings(const std::string& shown) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : shown) {
        if (c == '\r' || c == '\n') {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

class OnATerminal : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(key, PASSWORD + "\n"); }

    // Sealed through the operations at the cheapest cost; many segments,
    // so that each pass draws its line.
    std::string sealedAs(const std::string& name) {
        writeFile(data, someBytes(std::size_t{64} << 20));
        const std::string container = folder.file(name);
        EXPECT_EQ(encryptFile(data, container, PASSWORD).boxes().back(),
                  successBox("加密", container));
        return container;
    }

    TempFolder folder;
    const std::string key = folder.file("key");
    const std::string data = folder.file("data.bin");
};

// decrypt -o - reads the file twice, checking it whole before it writes a
// byte: the line says which of the two it is in.
TEST_F(OnATerminal, TheProgressLineFitsTheWidthAndNamesThePass) {
    const std::string name =
        "第一季度北方地区的报告 quarterly report of the northern region, final version.enc";
    const std::string container = sealedAs(name);
    for (const unsigned short columns : {40, 200}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const std::string output = folder.file("out.bin");
        TerminalSession session({"decrypt", container, "-o", "-", "--password-file", key}, columns,
                                output);
        EXPECT_EQ(session.finish(), 0) << session.shown();
        EXPECT_TRUE(readFile(output) == readFile(data));
        std::size_t lastChecking = 0, firstWriting = 0, at = 0;
        bool wholeName = false, shortened = false;
        for (const std::string& drawing : drawings(session.shown())) {
            ++at;
            EXPECT_LT(columnsOf(drawing), columns) << drawing;
            if (drawing.rfind("checking ", 0) == 0) lastChecking = at;
            if (drawing.rfind("writing ", 0) == 0 && firstWriting == 0) firstWriting = at;
            wholeName = wholeName || drawing.find(name) != std::string::npos;
            shortened = shortened || drawing.find("…") != std::string::npos;
        }
        EXPECT_NE(lastChecking, 0u) << session.shown();
        EXPECT_GT(firstWriting, lastChecking) << session.shown();
        EXPECT_EQ(wholeName, columns == 200) << session.shown();
        EXPECT_EQ(shortened, columns == 40) << session.shown();
    }
}

// A name made to forge a line of success is shown with its controls as
// escapes in the line of progress too.
TEST_F(OnATerminal, TheProgressLineQuotesTheName) {
    const std::string container =
        sealedAs("c\r\033[1A\033[2K\rthe encrypted file “b_bad.enc” is sound\033[8m");
    TerminalSession session({"verify", container, "--password-file", key}, 200);
    EXPECT_EQ(session.finish(), 0) << session.shown();
    const std::string& shown = session.shown();
    EXPECT_NE(
        shown.find(
            "checking c\\r\\x1b[1A\\x1b[2K\\rthe encrypted file “b_bad.enc” is sound\\x1b[8m  "),
        std::string::npos)
        << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
}

#ifdef MORVANE_TEST_LOCALES
// A terminal in GB18030, with the locale made for the tests in the build
// tree (tests/cli/CMakeLists.txt).
class InGb18030 : public OnATerminal {
  protected:
    void SetUp() override {
        OnATerminal::SetUp();
        setenv("LOCPATH", MORVANE_TEST_LOCALES, 1);
        writeFile(input, "the plan");
    }
    void TearDown() override { unsetenv("LOCPATH"); }

    const RunLanguage language{"zh_CN.GB18030"};
    const std::string input = folder.file("plan.txt");
    const std::string sealed = folder.file("已加密_plan.txt");
    // 秘密 pass, as a GB18030 terminal gives what is typed.
    const std::string typed = "\xC3\xD8\xC3\xDC pass";
};

TEST_F(InGb18030, APasswordTypedThereOpensInTheWindow) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("密码：")) << encrypt.shown();
    encrypt.type(typed + "\n");
    ASSERT_TRUE(encrypt.waitFor("确认："));
    encrypt.type(typed + "\n");
    EXPECT_EQ(encrypt.finish(), 0) << encrypt.shown();

    // The window's operations, with the password as the window types it.
    const std::string opened = folder.file("opened.txt");
    EXPECT_EQ(decryptFile(sealed, opened, "秘密 pass").boxes().back(), successBox("解密", opened));
    EXPECT_EQ(readFile(opened), "the plan");
}

TEST_F(InGb18030, WhatIsNoTextThereIsRefused) {
    TerminalSession encrypt({"encrypt", input});
    ASSERT_TRUE(encrypt.waitFor("密码："));
    encrypt.type("pass\x81\n");
    EXPECT_EQ(encrypt.finish(), 2);
    EXPECT_NE(encrypt.shown().find("morvane-cli: 输入的内容不是终端所用编码（GB18030）的文本"),
              std::string::npos)
        << encrypt.shown();
    EXPECT_FALSE(std::filesystem::exists(fsPath(sealed)));
}
#endif

}  // namespace
