#pragma once

#include <string>

// Why a call to the system failed, kept so that a console program can say it
// after the operation's own message: 创建加密文件失败！ has a dozen causes,
// which only the system's reason tells apart. The platform's file calls
// note their error where they fail for good (a call whose failure is
// handled, such as a rename retried another way, notes nothing), on
// whichever thread they run, and the first noted since the last forget is
// kept: later failures are mostly the clean-up that the first one set off.
// It is one per process, so it speaks for the operation at work where
// operations run one at a time, as in morvane-cli.

// Keeps errno (POSIX) or GetLastError() (Windows) of the call that just
// failed, unless one is kept already; leaves both as they are.
void noteFailedCall();

// noteFailedCall(), then the value: `return noted(false);` where a call
// has just failed.
template <typename Result>
Result noted(Result result) {
    noteFailedCall();
    return result;
}

// Forgets what was kept, at the start of an operation.
void forgetFailedCall();

// The kept error in the system's own words, in the user's language as far as
// the system has them (strerror; FormatMessageW), as UTF-8; empty when none
// was kept.
std::string failedCallReason();
