#pragma once

#include <windows.h>

#include "operations/progress.h"

// Where the main window shows how far an operation has got: its taskbar
// button, in the program; a recorder, in tests.
class TaskbarProgress {
  public:
    virtual ~TaskbarProgress() = default;
    // On the UI thread.
    virtual void show(HWND window, const Progress& progress) = 0;
};
