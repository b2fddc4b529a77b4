#pragma once

#include <windows.h>

// Which of the main window's controls the keyboard focus belongs to while the
// window is away. A message box, a file dialog or another program takes the
// focus out of the window; when the window gets it back, it hands it on to
// the control that had it, as dialogs do.
class FocusMemory {
  public:
    explicit FocusMemory(HWND window) : window_(window) {}

    // The control to give the focus to from now on.
    void keep(HWND control) { kept_ = control; }
    // Keeps the focused control, if the focus is on one of the window's.
    void keepCurrent();
    // Gives the kept control the focus when the window is active but none of
    // its controls has it. A disabled control cannot take it; it gets it
    // once it is enabled again and this is called anew.
    void restoreIfLost() const;

  private:
    HWND window_;
    HWND kept_ = nullptr;
};
