// What the operations report of their progress through the port: the key
// derivation as work of unknown length, then bytes done of the total, never
// going back, ending at the total; nothing once an operation ends; a failure
// shown while its message is.
#include <gtest/gtest.h>

#include <filesystem>

#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
using State = Progress::State;

// The states in order, each run of Partial reports taken as one, after
// checking that the run never goes back and ends at its total.
std::vector<State> checkedStates(const std::vector<Progress>& reports, std::uint64_t total) {
    std::vector<State> states;
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Progress& report = reports[i];
        if (report.state != State::Partial) {
            states.push_back(report.state);
            continue;
        }
        const bool first = states.empty() || states.back() != State::Partial;
        if (first) {
            states.push_back(State::Partial);
            last = 0;
        }
        EXPECT_EQ(report.total, total);
        EXPECT_GE(report.done, last) << "report " << i << " went back";
        last = report.done;
        const bool ends = i + 1 == reports.size() || reports[i + 1].state != State::Partial;
        if (ends) {
            EXPECT_EQ(report.done, total) << "report " << i << " ends short";
        }
    }
    return states;
}

class ProgressTest : public testing::Test {
  protected:
    void SetUp() override {
        writeFile(input, std::string(40 * MiB + 5, 'd'));
        ASSERT_EQ(encryptFile(input, encrypted, "secret").boxes().back(),
                  successBox("加密", encrypted));
    }
    TempFolder folder;
    TempFolder elsewhere;
    const std::string input = folder.file("a.bin");
    const std::string encrypted = folder.file("已加密_a.bin");
};

TEST_F(ProgressTest, EachOperationReportsItsWayToTheTotal) {
    const std::uint64_t total = 40 * MiB + 5;
    const struct {
        const char* name;
        std::function<ScriptedFormPort()> run;
        std::vector<State> states;
    } cases[] = {
        {"encrypt",
         [&] { return encryptFile(input, folder.file("again.bin"), "secret"); },
         {State::Unknown, State::Partial, State::None}},
        {"decrypt: checked, then opened again after the dialog",
         [&] { return decryptFile(encrypted, elsewhere.file("out.bin"), "secret"); },
         {State::Unknown, State::Partial, State::None, State::Partial, State::None}},
        {"decrypt with the output chosen before: checked as it is written",
         [&] { return decryptFileKnownBefore(encrypted, elsewhere.file("out.bin"), "secret"); },
         {State::Unknown, State::Partial, State::None}},
        {"decrypt with a wrong password",
         [&] { return decryptFile(encrypted, folder.file("x.bin"), "wrong"); },
         {State::Unknown, State::Failed, State::None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptedFormPort port = c.run();
        EXPECT_EQ(checkedStates(port.progress, total), c.states);
    }
}

TEST_F(ProgressTest, NoProgressIsShownDuringTheSaveDialog) {
    ScriptedFormPort port;
    port.path = encrypted;
    port.password = "secret";
    std::optional<Progress::State> duringDialog;
    port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
        duringDialog = port.progress.back().state;
        return std::nullopt;
    };
    DecryptOperation(port, cheapestSettings()).run();
    EXPECT_EQ(duringDialog, State::None);
}

}  // namespace
