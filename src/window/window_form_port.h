#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "operations/form_port.h"
#include "window/carried_calls.h"
#include "window/taskbar_progress.h"

// FormPort on the main window's controls. Controls belong to the UI thread,
// so a call from any other thread is carried over to it (CarriedCalls) and
// waits for its result; on the UI thread itself a call runs at once.
class WindowFormPort final : public FormPort {
  public:
    // On the UI thread, once the main window exists.
    WindowFormPort(HWND mainWindow, TaskbarProgress& taskbar);

    std::string pathText() override;
    void setPathText(const std::string& text) override;
    std::string passwordText() override;
    std::string confirmText() override;
    void setTitle(const std::string& text) override;
    void showMessageBox(const std::string& text, MessageKind kind,
                        const std::string& title) override;
    std::optional<SaveChoice> runSaveDialog(const SaveDialogPreset& preset) override;
    void showProgress(const Progress& progress) override;

    // Runs the call on the UI thread, from any thread, and returns once it ran.
    void onUiThread(const std::function<void()>& call);
    // For the window's PORT_CALL_MESSAGE.
    CarriedCalls& carriedCalls() { return carried_; }

    // On the UI thread, for good, once the operation at work was told to
    // stop (OperationSettings' stop): what it asks from then on shows
    // nothing and waits for no one, as a message box or save dialog would.
    void stopOperations() { stopped_ = true; }

  private:
    template <typename Call>
    auto resultOnUiThread(Call call) -> decltype(call());
    std::string controlText(int id);

    HWND main_;
    TaskbarProgress& taskbar_;
    DWORD uiThread_;
    CarriedCalls carried_;
    std::atomic<bool> stopped_ = false;
};
