#pragma once

#include <windows.h>

#include <string>

struct IAccPropServices;

// The names a screen reader reads for controls, given through the system's
// annotation of their accessible objects, which changes nothing on screen.
// Without it the system names a button by its caption and a box by the
// label just before it; the path box has no label and the group box no
// caption, so they would have no name at all. A system that offers no
// annotation leaves the names it derives itself.
class AccessibleNames {
  public:
    AccessibleNames();
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    void name(HWND control, const std::string& name);
    // The system keeps the annotations for the window, not the window for
    // itself: they are taken off before the control goes.
    void forget(HWND control);

  private:
    IAccPropServices* services_ = nullptr;
};
