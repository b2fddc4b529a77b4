#pragma once

#include "cli/command_line.h"
#include "platform/locked_text.h"

// The texts of the password and confirm boxes, in locked memory for the
// whole run, as a window's boxes would hold them.
struct EnteredPasswords {
    LockedText password;
    LockedText confirm;
};

// Takes the password from where the command line says: the terminal (asked
// twice to encrypt, once to decrypt), the first line of a file, or of
// standard input; a file or standard input gives both boxes the same text.
// That line is at most 64 KiB and loses a byte-order mark at its start; a
// terminal on standard input is asked without echo. When it cannot, says
// why on standard error and returns false.
[[nodiscard]] bool enterPasswords(const CommandLine& commandLine, EnteredPasswords& entered);
