#pragma once

#include <optional>
#include <string>

#include "operations/message_kind.h"
#include "operations/progress.h"
#include "operations/save_dialog_preset.h"

// Where the user chose to save an output, and whether that choice is leave
// to replace the file or link that has its name: the window's overwrite
// prompt gives that leave, morvane-cli's --force.
struct SaveChoice {
    std::string path;
    bool leaveToReplace;
};

// The operations' only view of the main window: what they read, what they
// change, the boxes and the dialog they show. Every call may come from any
// thread; the window's implementation carries it over to the UI thread.
class FormPort {
  public:
    virtual ~FormPort() = default;

    virtual std::string pathText() = 0;
    virtual void setPathText(const std::string& text) = 0;
    virtual std::string passwordText() = 0;
    virtual std::string confirmText() = 0;
    virtual void setTitle(const std::string& text) = 0;
    // Returns once the user has dismissed it.
    virtual void showMessageBox(const std::string& text, MessageKind kind,
                                const std::string& title) = 0;
    // The full path the user confirmed, or nothing when the dialog was cancelled.
    virtual std::optional<SaveChoice> runSaveDialog(const SaveDialogPreset& preset) = 0;
    // Beside the title, which says what is being done: how far it has got.
    virtual void showProgress(const Progress& progress) = 0;
};
