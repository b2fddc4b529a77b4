#pragma once

#include <cstdint>

// How far an operation has got, as the window's taskbar button and the
// console's progress line show it.
struct Progress {
    enum class State {
        None,     // no operation at work
        Unknown,  // work of a length not known: the key derivation
        Partial,  // `done` bytes of `total`
        Failed,   // the operation failed; shown until it ends
    };
    State state = State::None;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};
