// A failure's outcome names the file it concerns and carries the system's
// reason where a call failed: the front end tells them as they are, and
// reads nothing back out of a message.
#include <gtest/gtest.h>

#include "missing_file_error.h"
#include "operations/operation_runs.h"
#include "temp_folder.h"

namespace {

// A folder that is not there has a reason of its own on Windows, which Wine
// gives as the file's.
const std::error_code ANY_REASON(-1, std::system_category());

// Keeps the outcome.
class KeptOutcome : public OperationEvents {
  public:
    void stageReached(Stage) override {}
    void progressed(const Progress&) override {}
    void ended(const Outcome& ended) override { outcome = ended; }
    std::optional<Outcome> outcome;
};

TEST(OutcomeReason, NamesTheFileAndTheSystemsReason) {
    TempFolder folder;
    const std::string plain = folder.file("plain.txt");
    const std::string container = folder.file("plain.enc");
    writeFile(plain, "the plan");
    ASSERT_EQ(encryptFile(plain, container, "secret").boxes().back(),
              successBox("加密", container));
    const std::string nowhere = folder.file("no folder") + "/out";
    const std::string missing = folder.file("not there.enc");
    const auto password = [] { return LockedText(std::string("secret")); };
    const OperationSettings settings = cheapestSettings();
    const struct {
        const char* what;
        std::function<void(OperationEvents&)> run;
        Failed failed;
    } cases[] = {
        {"an output in a folder that is not there",
         [&](OperationEvents& events) {
             encryptFileTo(plain, nowhere, ExistingTarget::Keep, password(), settings, nullptr,
                           events);
         },
         {Failure::EncryptedFileNotCreated, nowhere, ANY_REASON}},
        {"a container that is not there",
         [&](OperationEvents& events) {
             decryptFileTo(missing, folder.file("out"), ExistingTarget::Keep, password(), settings,
                           nullptr, events);
         },
         {Failure::ContainerUnreadable, missing, MISSING_FILE}},
        {"a file that is no container: read, and found to be none",
         [&](OperationEvents& events) { verifyFile(plain, password(), settings, nullptr, events); },
         {Failure::NotContainer, plain, {}}},
        {"a decryption into a folder that is not there",
         [&](OperationEvents& events) {
             decryptFileTo(container, nowhere, ExistingTarget::Keep, password(), settings, nullptr,
                           events);
         },
         {Failure::DecryptedFileNotCreated, nowhere, ANY_REASON}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeptOutcome kept;
        c.run(kept);
        ASSERT_TRUE(kept.outcome);
        const Failed* failed = std::get_if<Failed>(&*kept.outcome);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->failure, c.failed.failure);
        EXPECT_EQ(failed->file, c.failed.file);
        if (c.failed.reason == ANY_REASON) {
            EXPECT_TRUE(failed->reason);
        } else {
            EXPECT_EQ(failed->reason, c.failed.reason);
        }
    }
}

}  // namespace
