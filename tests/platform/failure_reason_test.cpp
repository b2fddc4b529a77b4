// The system's reason for a failed call is kept for the operation: the
// first one noted, as what fails after it is mostly the clean-up it set
// off; the call's own error is left as it was, for its caller to read.
#include "platform/failure_reason.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace {

// The system's error, as a call that just failed sets it.
#ifdef _WIN32
using Error = unsigned long;
constexpr Error MISSING = ERROR_FILE_NOT_FOUND;
constexpr Error DENIED = ERROR_ACCESS_DENIED;
constexpr Error DISK_FULL = ERROR_DISK_FULL;
void failWith(Error error) {
    SetLastError(error);
}
Error currentError() {
    return GetLastError();
}
#else
using Error = int;
constexpr Error MISSING = ENOENT;
constexpr Error DENIED = EACCES;
constexpr Error DISK_FULL = ENOSPC;
void failWith(Error error) {
    errno = error;
}
Error currentError() {
    return errno;
}
#endif

TEST(FailureReason, IsTheFirstNotedUntilItIsForgotten) {
    forgetFailedCall();
    EXPECT_EQ(failedCallReason(), "");

    failWith(MISSING);
    noteFailedCall();
    const std::string missing = failedCallReason();
    EXPECT_FALSE(missing.empty());

    failWith(DENIED);
    noteFailedCall();
    EXPECT_EQ(currentError(), DENIED) << "noting changed the call's own error";
    EXPECT_EQ(failedCallReason(), missing) << "a later failure took the first one's place";

    forgetFailedCall();
    EXPECT_EQ(failedCallReason(), "");
    noteFailedCall();
    EXPECT_NE(failedCallReason(), missing);
    EXPECT_FALSE(failedCallReason().empty());
    forgetFailedCall();
}

// Where no error was set, as at the end of a file, there is nothing to say.
TEST(FailureReason, NoErrorIsNoReason) {
    forgetFailedCall();
    failWith(0);
    noteFailedCall();
    EXPECT_EQ(failedCallReason(), "");
}

// In the system's words, without a stop or a line end after them.
TEST(FailureReason, IsTheSystemsText) {
    forgetFailedCall();
    failWith(DISK_FULL);
    noteFailedCall();
    const std::string reason = failedCallReason();
    forgetFailedCall();
    ASSERT_FALSE(reason.empty());
#ifndef _WIN32
    EXPECT_EQ(reason, std::strerror(DISK_FULL));
#endif
    for (const char end : {'.', '\n', '\r', ' '}) EXPECT_NE(reason.back(), end) << reason;
}

}  // namespace
