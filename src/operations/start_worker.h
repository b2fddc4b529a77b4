#pragma once

#include <functional>

// Runs the procedure on a new thread and returns at once; nothing is kept.
// When the system will start no thread (a process limit, no memory for its
// stack), the procedure runs on the caller's thread before this returns:
// slower for the caller, and done all the same.
void startWorker(std::function<void()> procedure);
