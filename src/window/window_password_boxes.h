#pragma once

#include <windows.h>

#include "password_memory/password_boxes.h"
#include "window/accessible_names.h"

// The remembered password's boxes and button on the main window's controls,
// on the UI thread.
class WindowPasswordBoxes final : public PasswordBoxes {
  public:
    WindowPasswordBoxes(HWND mainWindow, AccessibleNames& names)
        : main_(mainWindow), names_(names) {}

    std::string passwordText() override;
    void setPasswordText(const std::string& text) override;
    void setConfirmText(const std::string& text) override;
    void setRememberCaption(const std::string& text) override;

  private:
    HWND main_;
    AccessibleNames& names_;
};
