#pragma once

#include <cstddef>
#include <optional>

#include "cli/exit_status.h"
#include "cli/password_entry.h"
#include "cli/phrase.h"
#include "cli/progress_line.h"
#include "cli/run_outcome.h"
#include "operations/form_port.h"

// Where a file stands in a run of several: its number, from 1, of how many.
struct PlaceInRun {
    std::size_t number;
    std::size_t count;
};

// The window's boxes, dialog and message boxes for one file of a run from the
// console: the path box holds the file, the password boxes what was entered,
// the save dialog answers the target planned for it, and each message is
// printed: a success on standard output (unless it holds the data, -o -, or
// the run is quiet), a failure on standard error as
// `morvane-cli: “FILE”: MESSAGE`, with the system's reason after it where a
// call to the system failed. The window's titles name the pass that a
// terminal's line of progress shows on standard error, beside the file's
// place in a set and its name.
class ConsoleFormPort : public FormPort {
  public:
    ConsoleFormPort(const std::string& file, const std::string& target, bool force,
                    const EnteredPasswords& entered, std::optional<PlaceInRun> place,
                    RunOutcome& run);

    // How the operation ended: Done when it showed its success and no error.
    ExitStatus status() const;
    // Whether the password opened the file's container: its header's tag
    // proved the key, whatever came after.
    bool passwordOpened() const;

    std::string pathText() override { return file_; }
    void setPathText(const std::string&) override {}
    std::string passwordText() override { return std::string(entered_.password.view()); }
    std::string confirmText() override { return std::string(entered_.confirm.view()); }
    void setTitle(const std::string& title) override;
    void showMessageBox(const std::string& text, MessageKind kind,
                        const std::string& title) override;
    // An existing file or link is replaced only with --force, anything else
    // never; a refused run ends, as if the dialog were cancelled, in failure.
    std::optional<SaveChoice> runSaveDialog(const SaveDialogPreset& preset) override;
    void showProgress(const Progress& progress) override;

  private:
    void fail(const std::string& text);

    const std::string& file_;
    const std::string& target_;
    bool force_;
    const EnteredPasswords& entered_;
    RunOutcome& run_;
    std::string place_;                     // "[2/5]" in a run of several
    std::optional<ProgressLine> progress_;  // when standard error is a terminal
    const Phrase* pass_ = nullptr;          // as the title says it
    bool checked_ = false;                  // a pass of checking alone has been made
    bool succeeded_ = false;
    std::optional<ExitStatus> failed_;
    std::optional<Failure> failure_;
};
