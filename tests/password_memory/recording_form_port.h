#pragma once

#include <optional>
#include <string>

#include "operations/form_port.h"

// The window as the remembered password sees it: the two password boxes and
// the remember button's caption, with their start-up contents. Counts the
// writes, so a test can tell an untouched box from one set to the empty text,
// and the message boxes, of which the feature shows none.
class RecordingFormPort : public FormPort {
  public:
    std::string password;
    std::string confirm;
    std::string remember = "记住密码";
    int passwordWrites = 0;
    int confirmWrites = 0;
    int messageBoxes = 0;

    std::string pathText() override { return {}; }
    void setPathText(const std::string&) override {}
    std::string passwordText() override { return password; }
    void setPasswordText(const std::string& text) override {
        password = text;
        ++passwordWrites;
    }
    std::string confirmText() override { return confirm; }
    void setConfirmText(const std::string& text) override {
        confirm = text;
        ++confirmWrites;
    }
    void setTitle(const std::string&) override {}
    bool isAlwaysOnTop() override { return false; }
    void setAlwaysOnTop(bool) override {}
    void showMessageBox(const std::string&, unsigned, const std::string&) override {
        ++messageBoxes;
    }
    std::optional<std::string> runSaveDialog(const SaveDialogPreset&) override {
        return std::nullopt;
    }
    std::string rememberCaption() override { return remember; }
    void setRememberCaption(const std::string& text) override { remember = text; }
};
