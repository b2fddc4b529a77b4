#include "window/message_box_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxFlags, EachKindHasItsIconAndAnOkButton) {
    EXPECT_EQ(messageBoxFlags(MessageKind::Error), 16u);
    EXPECT_EQ(messageBoxFlags(MessageKind::Success), 64u);
    EXPECT_EQ(messageBoxFlags(MessageKind::Plain), 0u);
}

}  // namespace
