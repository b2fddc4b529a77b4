#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

// What a message box showed, and what the test saw while it was open.
struct SeenMessageBox {
    std::string title;
    std::string text;
    DWORD thread = 0;         // the thread the box belongs to
    bool ownerOnTop = false;  // the owner's always-on-top state while the box was open
};

// From a helper thread, waits for the next message box owned by the window,
// notes what it shows, runs whileOpen (on the helper thread, box still open)
// and presses OK. The test's own thread is then free to block in the box.
class MessageBoxAnswer {
  public:
    explicit MessageBoxAnswer(HWND owner, std::function<void()> whileOpen = {});
    ~MessageBoxAnswer();
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    // Waits for the helper; nothing when no box came within the wait limit.
    std::optional<SeenMessageBox> seen();

  private:
    std::optional<SeenMessageBox> seen_;
    std::thread helper_;
};
