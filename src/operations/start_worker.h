#pragma once

#include <functional>

// Runs the procedure on a new thread and returns at once; nothing is kept.
void startWorker(std::function<void()> procedure);
