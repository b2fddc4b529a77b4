// The derivations of a set hold a copy of the password, in locked memory,
// only while one of them is still to be done: the files' turns can take
// long after. Locked memory is left out of core dumps, which is where it is
// looked for.
#include <gtest/gtest.h>

#include "memory_mappings_posix.h"
#include "pipeline/key_derivations.h"

namespace {

const std::string PASSWORD = "the password of a set of files, 口令";

bool passwordInLockedMemory() {
    return memoryOutOfCoreDumpsHolds(
        {reinterpret_cast<const unsigned char*>(PASSWORD.data()), PASSWORD.size()});
}

TEST(KeyDerivationsPassword, IsWipedOnceTheLastDerivationIsDone) {
    const std::vector<std::optional<Header>> headers =
        KeyDerivations::newHeaders({false, false, true, false}, KdfCost::cheapest());
    KeyDerivations derivations(headers, LockedText(std::string(PASSWORD)), 2);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        EXPECT_EQ(derivations.take(i) != nullptr, headers[i].has_value());
    }
    EXPECT_FALSE(passwordInLockedMemory());
}

}  // namespace
