#include "window/message_box_answer.h"

#include "platform/wide_text_win32.h"
#include "wait_limit.h"

namespace {

// The message box's text control, on Windows and in Wine.
constexpr int MESSAGE_TEXT_ID = 0xFFFF;

std::string textOf(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return narrow(text);
}

struct Search {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    if (GetWindow(window, GW_OWNER) == search.owner && std::wstring(className) == L"#32770" &&
        IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForBox(HWND owner) {
    return pollFor([&]() -> HWND {
        Search search{owner};
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr && GetDlgItem(search.found, MESSAGE_TEXT_ID) != nullptr) {
            return search.found;
        }
        return nullptr;
    });
}

}  // namespace

MessageBoxAnswer::MessageBoxAnswer(HWND owner, std::function<void()> whileOpen)
    : helper_([this, owner, whileOpen = std::move(whileOpen)] {
          const HWND box = waitForBox(owner);
          if (box == nullptr) return;
          SeenMessageBox seen;
          seen.title = textOf(box);
          seen.text = textOf(GetDlgItem(box, MESSAGE_TEXT_ID));
          seen.thread = GetWindowThreadProcessId(box, nullptr);
          seen.ownerOnTop = (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
          if (whileOpen) whileOpen();
          seen_ = seen;
          SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      }) {}

MessageBoxAnswer::~MessageBoxAnswer() {
    if (helper_.joinable()) helper_.join();
}

std::optional<SeenMessageBox> MessageBoxAnswer::seen() {
    if (helper_.joinable()) helper_.join();
    return seen_;
}
