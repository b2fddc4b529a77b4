#include "window/layout.h"

#include <array>

#include "window/control_ids.h"
#include "window/dpi.h"
#include "window/path_hint.h"

namespace {

constexpr POINT GROUP_ORIGIN = {8, 53};

constexpr RECT box(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

constexpr DWORD PUSH_BUTTON_STYLE = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD PASSWORD_EDIT_STYLE = WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD;

// In Tab order: the controls are created in this order, and Tab and
// Shift+Tab follow it through those with WS_TABSTOP. Each label comes just
// before the box it names, as screen readers expect.
constexpr std::array<ControlDesign, 13> CONTROL_DESIGNS = {{
    {ID_PATH_EDIT, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, false,
     box(8, 8, 260, 20), PATH_HINT, "要加密或解密的文件"},
    {ID_BROWSE_BUTTON, L"BUTTON", PUSH_BUTTON_STYLE, 0, false, box(8, 32, 50, 20), "选择",
     "选择文件"},
    {ID_ENCRYPT_BUTTON, L"BUTTON", PUSH_BUTTON_STYLE, 0, false, box(60, 32, 50, 20), "加密",
     "加密文件"},
    {ID_DECRYPT_BUTTON, L"BUTTON", PUSH_BUTTON_STYLE, 0, false, box(113, 32, 50, 20), "解密",
     "解密文件"},
    {ID_ON_TOP_CHECK, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER, 0, false,
     box(166, 32, 50, 20), "置顶", "窗口置顶"},
    {ID_ABOUT_BUTTON, L"BUTTON", PUSH_BUTTON_STYLE, 0, false, box(219, 32, 50, 20), "关于",
     "关于 Morvane"},
    // Drawn behind the controls it holds, so it must not paint over them.
    {ID_PASSWORD_GROUP, L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0, false, box(8, 53, 262, 79), "",
     "加密和解密所用的密码"},
    {ID_PASSWORD_LABEL, L"STATIC", SS_LEFTNOWORDWRAP, 0, true, box(7, 21, 32, 16), "密码：",
     "密码"},
    {ID_PASSWORD_EDIT, L"EDIT", PASSWORD_EDIT_STYLE, WS_EX_CLIENTEDGE, true, box(40, 19, 144, 20),
     "", "密码"},
    {ID_CONFIRM_LABEL, L"STATIC", SS_LEFTNOWORDWRAP, 0, true, box(8, 49, 32, 16), "确认：",
     "确认密码"},
    {ID_CONFIRM_EDIT, L"EDIT", PASSWORD_EDIT_STYLE, WS_EX_CLIENTEDGE, true, box(40, 46, 144, 20),
     "", "确认密码"},
    {ID_SHOW_CHECK, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, true, box(191, 18, 68, 24),
     "查看密码", "查看密码"},
    {ID_REMEMBER_BUTTON, L"BUTTON", PUSH_BUTTON_STYLE, 0, true, box(192, 46, 64, 20), "记住密码",
     "记住密码"},
}};

}  // namespace

std::span<const ControlDesign> controlDesigns() {
    return CONTROL_DESIGNS;
}

RECT controlRect(const ControlDesign& control, int dpi) {
    const POINT origin = control.inGroup ? GROUP_ORIGIN : POINT{0, 0};
    // Scaling the edges rather than the sizes keeps neighbours' gaps even.
    return {scaled(origin.x + control.design.left, dpi), scaled(origin.y + control.design.top, dpi),
            scaled(origin.x + control.design.right, dpi),
            scaled(origin.y + control.design.bottom, dpi)};
}
