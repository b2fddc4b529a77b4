#include "operations/start_worker.h"

#include <memory>
#include <new>
#include <system_error>
#include <thread>

void startWorker(std::function<void()> procedure) {
    // Shared with the thread, so that a thread which does not start leaves
    // the procedure here rather than gone with it.
    std::shared_ptr<std::function<void()>> kept;
    try {
        kept = std::make_shared<std::function<void()>>(std::move(procedure));
        std::thread([kept] { (*kept)(); }).detach();
        return;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (kept) {
        (*kept)();
    } else {
        procedure();
    }
}
