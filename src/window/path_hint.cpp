#include "window/path_hint.h"

#include <string>

#include "platform/wide_text_win32.h"

bool holdsPathHint(HWND pathBox) {
    const std::wstring hint = widen(kPathHint);
    std::wstring text(hint.size() + 2, L'\0');
    const int length = GetWindowTextW(pathBox, text.data(), static_cast<int>(text.size()));
    return text.substr(0, static_cast<std::size_t>(length)) == hint;
}

void selectPathHint(HWND pathBox) {
    if (!holdsPathHint(pathBox)) return;
    // Posted: a click that gave the focus would otherwise put the caret where
    // it landed once this returned, undoing the selection.
    PostMessageW(pathBox, EM_SETSEL, 0, -1);
}
