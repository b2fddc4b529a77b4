#pragma once

#include <shobjidl.h>

#include "window/taskbar_progress.h"

// The window's taskbar button as a progress bar: moving while the key is
// derived, filling as the data goes, red when the operation fails. Where the
// shell has no such button the progress is not shown.
class TaskbarButton final : public TaskbarProgress {
  public:
    TaskbarButton() = default;
    TaskbarButton(const TaskbarButton&) = delete;
    TaskbarButton& operator=(const TaskbarButton&) = delete;
    ~TaskbarButton() override;

    // COM must be set up on the calling thread.
    void show(HWND window, const Progress& progress) override;

  private:
    ITaskbarList3* list_ = nullptr;  // made at the first progress shown
    bool triedToMake_ = false;
    bool valueShown_ = false;
};
