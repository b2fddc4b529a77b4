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
                  // As long as the longest password a file gives, so that its
                  // guarded allocation needs far more than the cap leaves,
                  // which is room for a sanitizer's own small mappings.
                  std::string password(64 * 1024, 'p');
                  const std::string_view where(password.data(), password.size());
                  if (!limitAddressSpaceGrowth(16 * 1024)) return std::string("no cap");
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
