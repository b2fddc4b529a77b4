// An operation asked to stop, as the window asks when the session ends,
// ends where it stands: nothing is put in place, its temporary file is
// gone, and it shows nothing, however far it had got.
#include <gtest/gtest.h>

#include <stop_token>

#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// Asks the operation to stop at one report of its progress: the first of a
// pass, or the one that says the pass has done the whole data.
class StoppingPort : public ScriptedFormPort {
  public:
    enum class When { PartWay, AtTheEnd };
    StoppingPort(std::stop_source& stop, int pass, When when)
        : stop_(stop), pass_(pass), when_(when) {}

    void showProgress(const Progress& report) override {
        ScriptedFormPort::showProgress(report);
        if (report.state != Progress::State::Partial) {
            inPass_ = false;
            return;
        }
        if (!inPass_) ++passes_;
        inPass_ = true;
        const bool atEnd = report.done == report.total;
        if (stop_.stop_requested() && atEnd) endReportedAfterStop = true;
        if (passes_ == pass_ && atEnd == (when_ == When::AtTheEnd)) stop_.request_stop();
    }

    // The pass said it had done the whole data after the stop was asked.
    bool endReportedAfterStop = false;

  private:
    std::stop_source& stop_;
    int pass_;
    When when_;
    int passes_ = 0;
    bool inPass_ = false;
};

class StoppedOperation : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(input, std::string(64 * MiB + 5, 'd'));
        ASSERT_EQ(encryptFile(input, encrypted, "secret").boxes().back(),
                  successBox("加密", encrypted));
    }
    TempFolder folder;
    const std::string input = folder.file("a.bin");
    const std::string encrypted = folder.file("已加密_a.bin");
};

TEST_F(StoppedOperation, PutsNothingInPlaceAndShowsNothing) {
    using When = StoppingPort::When;
    const struct {
        const char* what;
        bool encrypt;
        int pass;  // of the data: a decryption checks it, then writes it
        When when;
        bool dialog;  // it got as far as the save dialog
    } cases[] = {
        {"encrypting, part way", true, 1, When::PartWay, true},
        {"encrypting, once all is sealed", true, 1, When::AtTheEnd, true},
        {"decrypting: checking, part way", false, 1, When::PartWay, false},
        {"decrypting: checked whole", false, 1, When::AtTheEnd, false},
        {"decrypting: writing, part way", false, 2, When::PartWay, true},
        {"decrypting: written whole", false, 2, When::AtTheEnd, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = folder.names();
        std::stop_source stop;
        StoppingPort port(stop, c.pass, c.when);
        port.path = c.encrypt ? input : encrypted;
        port.password = port.confirm = "secret";
        port.saveDialog = confirmWith(folder.file("output"));
        // Two threads: the caller's, which alone reports, has a share of
        // the segments large enough to report part way.
        const OperationSettings settings{2, KdfCost::cheapest(), stop.get_token()};
        if (c.encrypt) {
            EncryptOperation(port, settings).run();
        } else {
            DecryptOperation(port, settings).run();
        }
        EXPECT_TRUE(stop.stop_requested());
        // Asked part way, the pass takes no further segment and never ends.
        EXPECT_TRUE(c.when == When::AtTheEnd || !port.endReportedAfterStop);
        EXPECT_EQ(port.boxes(), std::vector<std::string>{});
        EXPECT_EQ(port.eventsOf("dialog").size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(port.eventsOf("path"), std::vector<std::string>{});
        EXPECT_EQ(folder.names(), before);
    }
}

}  // namespace
