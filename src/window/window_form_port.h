#pragma once

#include <windows.h>

#include "operations/form_port.h"
#include "window/taskbar_progress.h"

// FormPort on the main window's controls. Controls belong to the UI thread,
// so a call from any other thread is carried over to it with SendMessageW
// (the window procedure hands PORT_CALL_MESSAGE to runCarriedCall) and waits
// for its result; on the UI thread itself a call runs at once.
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

  private:
    template <typename Call>
    auto onUiThread(Call call) -> decltype(call());
    std::string controlText(int id);

    HWND main_;
    TaskbarProgress& taskbar_;
    DWORD uiThread_;
};

// Runs one call carried by PORT_CALL_MESSAGE.
void runCarriedCall(LPARAM call);
