#include "start_worker.h"

#include <thread>

void startWorker(std::function<void()> procedure) {
    std::thread(std::move(procedure)).detach();
}
