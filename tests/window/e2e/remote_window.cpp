#include "window/e2e/remote_window.h"

#include "platform/wide_text_win32.h"
#include "wait_limit.h"

namespace {

BOOL CALLBACK collectWindowOf(HWND window, LPARAM context) {
    auto& [processId, found] = *reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) found.push_back(window);
    return TRUE;
}

}  // namespace

std::optional<LRESULT> sendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    // Not SMTO_ABORTIFHUNG: the system takes a thread that has not looked at
    // its queue for a few seconds for hung, which a busy machine can make of
    // one that is only slow.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL,
                             static_cast<UINT>(waitLimit().count()), &answer)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(answer);
}

std::optional<std::string> textOf(HWND window) {
    const std::optional<LRESULT> length = sendTimed(window, WM_GETTEXTLENGTH);
    if (!length) return std::nullopt;
    std::wstring text(static_cast<std::size_t>(*length) + 1, L'\0');
    const std::optional<LRESULT> copied =
        sendTimed(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!copied) return std::nullopt;
    text.resize(static_cast<std::size_t>(*copied));
    return narrow(text);
}

bool setTextOf(HWND window, std::string_view text) {
    const std::wstring wide = widen(text);
    const std::optional<LRESULT> done =
        sendTimed(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    return done && *done == TRUE;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wstring(name, static_cast<std::size_t>(length));
}

std::vector<HWND> topLevelWindowsOf(DWORD processId) {
    std::pair<DWORD, std::vector<HWND>> context{processId, {}};
    EnumWindows(collectWindowOf, reinterpret_cast<LPARAM>(&context));
    return context.second;
}

std::vector<HWND> dialogsOf(DWORD processId) {
    std::vector<HWND> dialogs;
    for (HWND window : topLevelWindowsOf(processId)) {
        if (classOf(window) == L"#32770") dialogs.push_back(window);
    }
    return dialogs;
}
