#pragma once

#include <cstddef>
#include <optional>

#include "cli/password_entry.h"
#include "cli/progress_line.h"
#include "operations/form_port.h"

// Where a file stands in a run of several: its number, from 1, of how many.
struct PlaceInRun {
    std::size_t number;
    std::size_t count;
};

// The window's boxes, dialog and message boxes for one file of a run from the
// console: the path box holds the file, the password boxes what was entered,
// the save dialog answers the target planned for it, and each message is
// printed, errors on standard error, successes on standard output unless it
// holds the data (-o -). There is no window to retitle; a
// terminal's standard error shows a line of progress. In a run of several
// files, the messages that do not name the file are preceded by its name,
// and the progress line counts the files and names this one.
class ConsoleFormPort : public FormPort {
  public:
    ConsoleFormPort(const std::string& file, const std::string& target, bool force,
                    const EnteredPasswords& entered, std::optional<PlaceInRun> place);

    // True when the operation showed its success message and no error.
    bool succeeded() const { return succeeded_ && !failed_; }

    std::string pathText() override { return file_; }
    void setPathText(const std::string&) override {}
    std::string passwordText() override { return std::string(entered_.password.view()); }
    std::string confirmText() override { return std::string(entered_.confirm.view()); }
    void setTitle(const std::string&) override {}
    void showMessageBox(const std::string& text, MessageKind kind,
                        const std::string& title) override;
    // An existing file or link is replaced only with --force, anything else
    // never; a refused run ends, as if the dialog were cancelled, in failure.
    std::optional<SaveChoice> runSaveDialog(const SaveDialogPreset& preset) override;
    void showProgress(const Progress& progress) override;

  private:
    const std::string& file_;
    const std::string& target_;
    bool force_;
    const EnteredPasswords& entered_;
    std::string errorPrefix_;               // names the file in a run of several
    std::optional<ProgressLine> progress_;  // when standard error is a terminal
    bool succeeded_ = false;
    bool failed_ = false;
};
