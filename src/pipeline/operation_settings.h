#pragma once

#include <cstddef>

#include "container/header.h"

// How an operation runs, chosen by the front end that starts it: the window
// takes the standard settings, morvane-cli caps the threads with --threads.
struct OperationSettings {
    std::size_t threads;  // the most threads of a parallel stage, at least one
    KdfCost cost;         // of a new container's key derivation

    // One thread per CPU the process may run on, and the standard cost.
    static OperationSettings standard();
};
