#include "operations/notify.h"

#include <gtest/gtest.h>

#include "scripted_form_port.h"

namespace {

TEST(Notify, KindsGiveTheirFlagsAndTitles) {
    ScriptedFormPort port;
    notify(port, "a", MessageKind::Error, "ignored");
    notify(port, "b", MessageKind::Success);
    notify(port, "c", MessageKind::Plain, "Morvane 最终版");
    EXPECT_EQ(port.events, (std::vector<std::string>{
                               "box 16 错误 a",
                               "box 64 成功 b",
                               "box 0 Morvane 最终版 c",
                           }));
}

}  // namespace
