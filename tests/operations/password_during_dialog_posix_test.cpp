// While the save dialog is open, an operation holds no copy of the password:
// decryption has derived its keys and compared the digest before it asks,
// and encryption reads the password only once the user has answered. The
// operations hold it nowhere but in locked memory, which is left out of core
// dumps, so that is where it is looked for.
#include <gtest/gtest.h>

#include "memory_mappings_posix.h"
#include "operations/operation_runs.h"
#include "platform/locked_text.h"
#include "temp_folder.h"

namespace {

const std::string PASSWORD = "a password long enough for the heap, 口令";

bool passwordInLockedMemory() {
    return memoryOutOfCoreDumpsHolds(
        {reinterpret_cast<const unsigned char*>(PASSWORD.data()), PASSWORD.size()});
}

TEST(PasswordDuringDialog, TheSearchFindsAPasswordThatIsHeld) {
    {
        const LockedText held{std::string(PASSWORD)};
        EXPECT_TRUE(passwordInLockedMemory());
    }
    EXPECT_FALSE(passwordInLockedMemory());
}

TEST(PasswordDuringDialog, NeitherOperationHoldsIt) {
    const TempFolder folder;
    const std::string input = folder.file("plain.txt");
    const std::string encrypted = folder.file("encrypted.bin");
    writeFile(input, "the plan");
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encrypt" : "decrypt");
        const std::string output = encrypt ? encrypted : folder.file("decrypted.txt");
        ScriptedFormPort port;
        port.path = encrypt ? input : encrypted;
        port.password = port.confirm = PASSWORD;
        std::optional<bool> held;
        port.saveDialog = [&](const SaveDialogPreset&) -> std::optional<std::string> {
            held = passwordInLockedMemory();
            return output;
        };
        if (encrypt) {
            EncryptOperation(port, cheapestSettings()).run();
        } else {
            DecryptOperation(port, cheapestSettings()).run();
        }
        ASSERT_EQ(port.boxes(),
                  std::vector<std::string>{successBox(encrypt ? "加密" : "解密", output)});
        EXPECT_EQ(held, false);
    }
}

}  // namespace
