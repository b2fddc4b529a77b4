#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

// Calls that other threads of this process hand to the UI thread. They wait
// here, in the process's own memory; the window's private message only
// wakes the UI thread to run what waits, so a message that another program
// sends, whatever it carries, finds nothing here but the calls of our own
// threads.
class CarriedCalls {
  public:
    // From a thread other than the UI thread: runs `call` on the UI thread
    // and returns once it has run, what it threw thrown on here. Returns at
    // once, the call not run, when the window takes no messages any more.
    void carry(HWND window, const std::function<void()>& call);
    // On the UI thread, for the window's PORT_CALL_MESSAGE: runs every call
    // that waits, in turn.
    void runWaiting();
    // On the UI thread: whether it is inside a carried call now, such as a
    // worker's message box, whose own message loop runs the window's
    // messages meanwhile.
    bool inCall() const { return depth_ > 0; }

  private:
    struct Waiting {
        const std::function<void()>* call;
        enum class State { Queued, Running, Done } state = State::Queued;
        std::exception_ptr thrown;
    };

    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<Waiting*> queue_;
    int depth_ = 0;  // the UI thread's alone
};
