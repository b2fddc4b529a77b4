// A password that cannot be taken into locked memory, for want of memory for
// it, is wiped where it was all the same, before the failure goes on up.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "in_child_posix.h"
#include "platform/locked_text.h"

namespace {

TEST(LockedText, WipesTheStringItCameInWhenThereIsNoRoomForIt) {
    EXPECT_EQ(inChild([] {
                  std::string password = "a password long enough for the heap, 口令";
                  const std::string_view where(password.data(), password.size());
                  // No room for a guarded allocation's pages.
                  if (!limitAddressSpaceGrowth(0)) return std::string("no cap");
                  try {
                      const LockedText taken(std::move(password));
                      return std::string("taken");
                  } catch (const std::bad_alloc&) {
                  }
                  const bool zeroes =
                      std::all_of(where.begin(), where.end(), [](char c) { return c == '\0'; });
                  return std::string(zeroes && password.empty() ? "wiped" : "left");
              }),
              "wiped");
}

}  // namespace
