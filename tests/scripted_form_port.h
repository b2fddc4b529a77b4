#pragma once

#include <functional>
#include <string>
#include <vector>

#include "event_lines.h"
#include "operations/form_port.h"

// A FormPort that stands in for the window: the boxes are plain fields with
// their start-up contents, the save dialog answers from a script, and every
// change and message is logged in order as one line, e.g. "title 正在加密"
// or "box 16 错误 请输入密码！".
class ScriptedFormPort : public FormPort {
  public:
    std::string path = "可直接拖拽文件到这里";
    std::string password;
    std::string confirm;
    // Whether the dialog's answer is leave to replace, as the window's
    // overwrite prompt is.
    bool leaveToReplace = true;
    // Answers the save dialog; the default cancels.
    std::function<std::optional<std::string>(const SaveDialogPreset&)> saveDialog =
        [](const SaveDialogPreset&) { return std::nullopt; };

    std::vector<std::string> events;
    // Kept apart from the events, which say what a user sees in the window.
    std::vector<Progress> progress;
    std::vector<SaveDialogPreset> presets;

    // The log lines of one kind ("box", "password", "title"...), in order.
    std::vector<std::string> eventsOf(const std::string& kind) const {
        return linesOf(events, kind);
    }
    std::vector<std::string> boxes() const { return eventsOf("box"); }

    std::string pathText() override { return path; }
    void setPathText(const std::string& text) override {
        path = text;
        events.push_back("path " + text);
    }
    std::string passwordText() override { return password; }
    std::string confirmText() override { return confirm; }
    void setTitle(const std::string& text) override { events.push_back("title " + text); }
    // Each kind is logged as the number of the window's message-box flags.
    void showMessageBox(const std::string& text, MessageKind kind,
                        const std::string& title) override {
        const char* flags = kind == MessageKind::Error     ? "16"
                            : kind == MessageKind::Success ? "64"
                                                           : "0";
        events.push_back("box " + std::string(flags) + " " + title + " " + text);
    }
    std::optional<SaveChoice> runSaveDialog(const SaveDialogPreset& preset) override {
        presets.push_back(preset);
        events.push_back("dialog " + preset.name);
        const std::optional<std::string> path = saveDialog(preset);
        if (!path) return std::nullopt;
        return SaveChoice{*path, leaveToReplace};
    }
    void showProgress(const Progress& report) override { progress.push_back(report); }
};

// Confirms the save dialog with a fixed path.
inline auto confirmWith(std::string path) {
    return [path = std::move(path)](const SaveDialogPreset&) -> std::optional<std::string> {
        return path;
    };
}
