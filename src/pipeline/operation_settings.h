#pragma once

#include <cstddef>
#include <stop_token>

#include "container/header.h"

// How an operation runs, chosen by the front end that starts it: the window
// takes the standard settings and a stop of its own, morvane-cli caps the
// threads with --threads.
struct OperationSettings {
    std::size_t threads;  // the most threads of a parallel stage, at least one
    KdfCost cost;         // of a new container's key derivation
    // Once asked to stop, an operation begins no further segment and puts
    // nothing in place: what it was writing is removed.
    std::stop_token stop = {};

    // One thread per CPU the process may run on, and the program's cost.
    static OperationSettings standard();
};

// The cost that a program writes new containers with. No library defines it:
// each program is linked with one definition, the programs that ship with
// the standard cost (standard_kdf_cost.cpp), the builds of them that the
// tests run with the cheapest (tests/programs/), so that nothing in a
// program that ships can lower it.
KdfCost programKdfCost();
