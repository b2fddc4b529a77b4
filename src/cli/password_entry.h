#pragma once

#include <string>

#include "cli/command_line.h"

// The texts of the password and confirm boxes, wiped when they go.
struct EnteredPasswords {
    EnteredPasswords() = default;
    EnteredPasswords(const EnteredPasswords&) = delete;
    EnteredPasswords& operator=(const EnteredPasswords&) = delete;
    ~EnteredPasswords();

    std::string password;
    std::string confirm;
};

// Takes the password from where the command line says: the terminal (asked
// twice to encrypt, once to decrypt), the first line of a file, or of
// standard input; a file or standard input gives both boxes the same text.
// That line is at most 64 KiB and loses a byte-order mark at its start; a
// terminal on standard input is asked without echo. When it cannot, says
// why on standard error and returns false.
[[nodiscard]] bool enterPasswords(const CommandLine& commandLine, EnteredPasswords& entered);
