// The window's port hands the password boxes' texts to the operations, and
// the remembered password's boxes take a stored password into them; the
// UTF-16 copies made on the way, and any UTF-8 one but the text handed out,
// are wiped before their memory is given back. What the operations do with
// that text is the scripted port's test (tests/operations/
// secrets_wiped_test.cpp), which runs here under Wine as well.
#include <gtest/gtest.h>

#include <string>

#include "operations/freed_block_keeper.h"
#include "platform/wide_text_win32.h"
#include "window/main_window_test.h"
#include "window/window_password_boxes.h"

namespace {

// Longer than a string keeps inside itself, so every copy is on the heap.
const std::string PASSWORD = "a password long enough for the heap, 口令";

using WindowSecrets = MainWindowTest;

TEST_F(WindowSecrets, NoFreedBlockHoldsTheBoxesPassword) {
    FormPort& port = window_->port();
    AccessibleNames names;
    WindowPasswordBoxes boxes(main(), names);
    const std::wstring wide = widen(PASSWORD);
    const struct {
        const char* what;
        std::span<const unsigned char> bytes;
    } copies[] = {
        {"a UTF-16 copy",
         {reinterpret_cast<const unsigned char*>(wide.data()), wide.size() * sizeof(wchar_t)}},
        {"a UTF-8 copy",
         {reinterpret_cast<const unsigned char*>(PASSWORD.data()), PASSWORD.size()}},
    };
    std::string read;
    {
        FreedBlockKeeper keeper;
        boxes.setPasswordText(PASSWORD);
        read = port.passwordText();
        keeper.stop();
        ASSERT_FALSE(keeper.overflowed());
        for (const auto& copy : copies) {
            EXPECT_EQ(keeper.blocksHolding(copy.bytes), 0u) << copy.what << " was freed unwiped";
        }
    }
    EXPECT_EQ(read, PASSWORD);
}

}  // namespace
