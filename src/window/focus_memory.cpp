#include "window/focus_memory.h"

void FocusMemory::keepCurrent() {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) kept_ = focus;
}

void FocusMemory::restoreIfLost() const {
    if (GetActiveWindow() != window_ || IsChild(window_, GetFocus())) return;
    if (kept_ != nullptr && IsWindowEnabled(kept_)) SetFocus(kept_);
}
