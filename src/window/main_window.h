#pragma once

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "password_memory/password_memory.h"
#include "password_memory/text_cipher.h"
#include "platform/registry.h"
#include "platform/secret_protection.h"
#include "platform/unique_handle_win32.h"
#include "window/accessible_names.h"
#include "window/focus_memory.h"
#include "window/message_font.h"
#include "window/taskbar_progress.h"
#include "window/window_form_port.h"
#include "window/window_icons.h"
#include "window/window_password_boxes.h"

// The program's one window: its controls, the handlers bound to their events,
// and the FormPort through which everything else reaches them.
class MainWindow {
  public:
    MainWindow(const TextCipher& cipher, Registry& registry, SecretProtection& protection,
               TaskbarProgress& taskbar);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates and shows the window, then runs the start-up sequence with the
    // program's arguments (those after its own path).
    [[nodiscard]] bool create(int showCommand, const std::vector<std::string>& arguments);

    // Null once the window is gone.
    HWND handle() const { return window_; }
    WindowFormPort& port() { return *port_; }

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void forgetControlNames();
    void applyDpi(int dpi);
    void startUp(const std::vector<std::string>& arguments);

    void onCommand(int id);
    void onEditFocus(int id);
    void onDropFiles(HDROP drop);
    void onClose();
    void onWorkerDone();
    void onSessionEnd();
    void waitForWorkerEnd();
    bool onSetCursor();

    template <typename Operation>
    void startOperation();
    void browse();
    void showPasswords(bool shown);
    bool isChecked(int id) const;

    const TextCipher& cipher_;
    Registry& registry_;
    SecretProtection& protection_;
    TaskbarProgress& taskbar_;
    AccessibleNames names_;
    WindowIcons icons_;
    HWND window_ = nullptr;
    std::optional<WindowFormPort> port_;
    std::optional<WindowPasswordBoxes> passwordBoxes_;
    std::optional<PasswordMemory> passwordMemory_;
    std::optional<FocusMemory> focus_;
    UniqueFont font_;
    bool operationRunning_ = false;
    // The stop of the operation at work, or of the last one.
    std::stop_source operationStop_;
    bool closeRequested_ = false;
    // Set while no worker runs: the worker sets it as the last thing it
    // does, so that its end is known from the worker itself.
    UniqueKernelHandle workerIdle_;
};
