#include "window/window_icons.h"

#include <commctrl.h>

#include <utility>

#include "window/dpi.h"
#include "window/resources/resource_ids.h"

namespace {

// Made from the image of that size, or scaled down from a larger one, never
// up from a smaller.
UniqueIcon programIcon(int size) {
    HICON icon = nullptr;
    if (FAILED(LoadIconWithScaleDown(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MORVANE), size,
                                     size, &icon))) {
        return UniqueIcon();
    }
    return UniqueIcon(icon);
}

void give(HWND window, WPARAM which, UniqueIcon& kept, UniqueIcon icon) {
    if (!icon) return;
    SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon.get()));
    kept = std::move(icon);
}

}  // namespace

void WindowIcons::show(HWND window, int dpi) {
    give(window, ICON_BIG, large_, programIcon(systemMetric(SM_CXICON, dpi)));
    give(window, ICON_SMALL, small_, programIcon(systemMetric(SM_CXSMICON, dpi)));
}
