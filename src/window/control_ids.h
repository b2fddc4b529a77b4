#pragma once

// Child-window identifiers of the main window's controls. All controls are
// children of the main window itself, the group box included, so that every
// notification reaches one window procedure; the test driver finds them here.
enum ControlId : int {
    ID_PATH_EDIT = 101,        // 编辑框1
    ID_BROWSE_BUTTON = 102,    // 按钮1 "选择"
    ID_ENCRYPT_BUTTON = 103,   // 按钮2 "加密"
    ID_DECRYPT_BUTTON = 104,   // 按钮3 "解密"
    ID_ON_TOP_CHECK = 105,     // 选择框2 "置顶"
    ID_ABOUT_BUTTON = 106,     // 按钮4 "关于"
    ID_PASSWORD_GROUP = 107,   // 分组框1
    ID_PASSWORD_LABEL = 108,   // 标签1 "密码："
    ID_PASSWORD_EDIT = 109,    // 编辑框2
    ID_SHOW_CHECK = 110,       // 选择框1 "查看密码"
    ID_CONFIRM_LABEL = 111,    // 标签2 "确认："
    ID_CONFIRM_EDIT = 112,     // 编辑框3
    ID_REMEMBER_BUTTON = 113,  // 按钮5 "记住密码" / "删除密码"
};
