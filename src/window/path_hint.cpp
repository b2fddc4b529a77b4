#include "window/path_hint.h"

#include <string>

#include "platform/wide_text_win32.h"

bool holdsPathHint(HWND pathBox) {
    const std::wstring hint = widen(PATH_HINT);
    // One character more than the hint is enough to tell a longer text from it.
    std::wstring text(hint.size() + 2, L'\0');
    const int length = GetWindowTextW(pathBox, text.data(), static_cast<int>(text.size()));
    return text.substr(0, static_cast<std::size_t>(length)) == hint;
}

void selectPathHint(HWND pathBox) {
    if (!holdsPathHint(pathBox)) return;
    // Posted, so that it comes after all the edit box does with a click that
    // gave it the focus: an edit box that puts the caret where the click
    // landed after taking the focus would otherwise undo the selection.
    PostMessageW(pathBox, EM_SETSEL, 0, -1);
}
