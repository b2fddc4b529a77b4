#pragma once

#include <windows.h>

#include "password_memory/password_boxes.h"

// The remembered password's boxes and button on the main window's controls,
// on the UI thread.
class WindowPasswordBoxes final : public PasswordBoxes {
  public:
    explicit WindowPasswordBoxes(HWND mainWindow) : main_(mainWindow) {}

    std::string passwordText() override;
    void setPasswordText(const std::string& text) override;
    void setConfirmText(const std::string& text) override;
    void setRememberCaption(const std::string& text) override;

  private:
    HWND main_;
};
