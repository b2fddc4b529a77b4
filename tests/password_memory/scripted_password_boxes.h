#pragma once

#include <string>
#include <vector>

#include "event_lines.h"
#include "password_memory/password_boxes.h"

// The window's password boxes and remember button as plain fields with
// their start-up contents; every change is logged in order as one line,
// e.g. "password hunter2" or "remember 删除密码".
class ScriptedPasswordBoxes : public PasswordBoxes {
  public:
    std::string password;
    std::string confirm;
    std::string remember = "记住密码";
    std::vector<std::string> events;

    // The log lines of one kind ("password", "confirm", "remember"), in order.
    std::vector<std::string> eventsOf(const std::string& kind) const {
        return linesOf(events, kind);
    }

    std::string passwordText() override { return password; }
    void setPasswordText(const std::string& text) override {
        password = text;
        events.push_back("password " + text);
    }
    void setConfirmText(const std::string& text) override {
        confirm = text;
        events.push_back("confirm " + text);
    }
    void setRememberCaption(const std::string& text) override {
        remember = text;
        events.push_back("remember " + text);
    }
};
