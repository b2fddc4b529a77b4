// The window's port hands the password boxes' texts to the operations and
// takes remembered passwords into them; the UTF-16 copies it makes on the
// way are wiped before their memory is given back.
#include <gtest/gtest.h>

#include <string>

#include "operations/freed_block_keeper.h"
#include "platform/wide_text_win32.h"
#include "window/main_window_test.h"

namespace {

// Longer than a string keeps inside itself, so every copy is on the heap.
const std::string PASSWORD = "a password long enough for the heap, 口令";

using WindowSecrets = MainWindowTest;

TEST_F(WindowSecrets, NoFreedBlockHoldsTheBoxesPassword) {
    FormPort& port = window_->port();
    const std::wstring wide = widen(PASSWORD);
    const std::span<const unsigned char> wideBytes(
        reinterpret_cast<const unsigned char*>(wide.data()), wide.size() * sizeof(wchar_t));
    std::string read;
    {
        FreedBlockKeeper keeper;
        port.setPasswordText(PASSWORD);
        read = port.passwordText();
        keeper.stop();
        ASSERT_FALSE(keeper.overflowed());
        EXPECT_EQ(keeper.blocksHolding(wideBytes), 0u) << "a UTF-16 copy was freed unwiped";
    }
    EXPECT_EQ(read, PASSWORD);
}

}  // namespace
