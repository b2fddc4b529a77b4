#pragma once

#include <string>
#include <system_error>
#include <variant>

#include "operations/failure.h"

// What an operation is doing, as a front end shows it: the window in its
// title, morvane-cli on its line of progress. Done: nothing any more.
enum class Stage { Checking, Encrypting, Decrypting, Done };

// An operation that did what it was asked: `file` is the output it put in
// place, or the container it found sound.
struct Succeeded {
    enum class Work { Encrypted, Decrypted, Verified } work;
    std::string file;
};

// An operation that failed: how, the file that it concerns, and the system's
// own reason where a call to the system failed (none otherwise).
struct Failed {
    Failure failure;
    std::string file;
    std::error_code reason;
};

// An operation that the user stopped (a save dialog cancelled, the window
// closed): whatever it was writing removed, nothing changed.
struct Stopped {};

using Outcome = std::variant<Succeeded, Failed, Stopped>;

// How a step of an operation ended where the operation cannot go on.
using Ending = std::variant<Failed, Stopped>;

inline Outcome outcomeOf(const Ending& ending) {
    return std::visit([](const auto& end) { return Outcome(end); }, ending);
}
