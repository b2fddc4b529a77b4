#include "window/carried_calls.h"

#include <algorithm>

#include "window/window_messages.h"

void CarriedCalls::carry(HWND window, const std::function<void()>& call) {
    Waiting waiting{&call, Waiting::State::Queued, nullptr};
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(&waiting);
    }
    // Sent, not posted, so that the UI thread takes it in any message loop,
    // a modal box's too. It may return before the call has run: another
    // message, or another call's modal loop, may have been the one to run it.
    SendMessageW(window, PORT_CALL_MESSAGE, 0, 0);
    std::unique_lock lock(mutex_);
    if (waiting.state == Waiting::State::Queued) {
        // The window is gone and will run nothing more.
        queue_.erase(std::find(queue_.begin(), queue_.end(), &waiting));
        return;
    }
    done_.wait(lock, [&] { return waiting.state == Waiting::State::Done; });
    if (waiting.thrown) std::rethrow_exception(waiting.thrown);
}

void CarriedCalls::runWaiting() {
    for (;;) {
        Waiting* next = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            next = queue_.front();
            queue_.pop_front();
            next->state = Waiting::State::Running;
        }
        ++depth_;
        std::exception_ptr thrown;
        // Nothing may be thrown through the window procedure; it goes back
        // to the thread that carried the call.
        try {
            (*next->call)();
        } catch (...) {
            thrown = std::current_exception();
        }
        --depth_;
        {
            const std::lock_guard lock(mutex_);
            next->thrown = thrown;
            // The carrier may return, and its Waiting go, from here on.
            next->state = Waiting::State::Done;
        }
        done_.notify_all();
    }
}
