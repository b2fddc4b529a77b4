#pragma once

#include <optional>

#include "cli/command_line.h"
#include "cli/password_entry.h"
#include "cli/progress_line.h"
#include "operations/form_port.h"

// The window's boxes, dialog and message boxes for a run from the console:
// the path box holds FILE, the password boxes what was entered, the save
// dialog answers -o OUT or the suggested name beside FILE, and each message
// is printed, errors on standard error. There is no window to retitle; a
// terminal's standard error shows a line of progress.
class ConsoleFormPort : public FormPort {
  public:
    ConsoleFormPort(const CommandLine& commandLine, const EnteredPasswords& entered);

    // True when the operation showed its success message and no error.
    bool succeeded() const { return succeeded_ && !failed_; }

    std::string pathText() override { return commandLine_.file; }
    void setPathText(const std::string&) override {}
    std::string passwordText() override { return std::string(entered_.password.view()); }
    std::string confirmText() override { return std::string(entered_.confirm.view()); }
    void setTitle(const std::string&) override {}
    void showMessageBox(const std::string& text, MessageKind kind,
                        const std::string& title) override;
    // An existing file or link is replaced only with --force, anything else
    // never; a refused run ends, as if the dialog were cancelled, in failure.
    std::optional<std::string> runSaveDialog(const SaveDialogPreset& preset) override;
    void showProgress(const Progress& progress) override;

  private:
    const CommandLine& commandLine_;
    const EnteredPasswords& entered_;
    std::optional<ProgressLine> progress_;  // when standard error is a terminal
    bool succeeded_ = false;
    bool failed_ = false;
};
