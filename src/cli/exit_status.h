#pragma once

#include "operations/failure.h"

// What morvane-cli's exit status tells a script. The numbers are kept
// from one version to the next: scripts test them.
enum class ExitStatus {
    Done = 0,           // every file done; verify: every file sound
    OtherFailure = 1,   // a failure that is none of those below
    Refused = 2,        // bad usage, or refused before any work
    WrongPassword = 3,  // 不正确的密码！
    Damaged = 4,        // 文件已经被非法篡改！, 指定文件不是加密文件！
    ReadOrWrite = 5,    // a file could not be read or written
};

// The status of a file that ended in this failure.
ExitStatus statusOf(Failure failure);

// The run's status once a file ended in `file`: with several files, the
// gravest that any ended in, in the order Damaged, WrongPassword,
// ReadOrWrite, OtherFailure, Refused; Done only when every file was.
ExitStatus graver(ExitStatus run, ExitStatus file);

// Whether the system's reason belongs after the failure's message: only
// where a call to the system could have failed.
bool failureHasSystemReason(Failure failure);
