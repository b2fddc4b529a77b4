#pragma once

#include "cli/command_line.h"
#include "platform/locked_text.h"

// The texts of the password and confirm boxes, in locked memory for the
// whole run, as a window's boxes would hold them.
struct EnteredPasswords {
    LockedText password;
    LockedText confirm;
};

// Takes the password from where the command line says: the terminal, or
// the first line of a file or of standard input; a file or standard input
// gives both boxes the same text. The terminal is asked by name
// (hidden_line.h), so that standard input may hold the data meanwhile, and
// so is a terminal on standard input: without echo, once to decrypt and
// twice to encrypt, both again while they differ, at most three times. An
// empty password ends the asking at its first entry. A line from a file or
// standard input is at most 64 KiB and loses a byte-order mark at its
// start. When it cannot, says why on standard error and returns false.
[[nodiscard]] bool enterPasswords(const CommandLine& commandLine, EnteredPasswords& entered);
