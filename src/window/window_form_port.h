#pragma once

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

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
    void stopOperations();

    // On the UI thread, while the window asks the user whether to stop the
    // operation at work. The operation goes on, but a message box or save
    // dialog that it asks for meanwhile waits, on the operation's thread,
    // for the answer: none opens over the question.
    void holdWhileAsking();
    // On the UI thread, once the question is answered. Not stopped, what
    // waits is shown, and all that comes later. Stopped (the operation was
    // told to stop first), a save dialog, waiting or to come, is cancelled
    // before it opens; a message box still shows: only an operation that
    // had ended before it was stopped has one to show.
    void answered(bool stopped);

  private:
    // What the operation may show. Only the UI thread changes it.
    enum class Showing { Everything, HeldForAnAnswer, BoxesOnly, Nothing };
    enum class Shown { Box, Dialog };

    template <typename Call>
    auto resultOnUiThread(Call call) -> decltype(call());
    std::string controlText(int id);
    // Runs `show` on the UI thread if what it shows may be shown, once it
    // may: a worker waits while it is held.
    template <typename Show>
    void showOnUiThread(Shown shown, Show show);
    // To `to`, if it is `from`; to it in any case without one.
    void changeShowing(std::optional<Showing> from, Showing to);

    HWND main_;
    TaskbarProgress& taskbar_;
    DWORD uiThread_;
    CarriedCalls carried_;
    std::mutex showingMutex_;
    std::condition_variable showingChanged_;
    Showing showing_ = Showing::Everything;
};
