#pragma once

// What the window asks when it is closed while an operation works: whether
// to stop the operation and close, or let it go on with the window open.
// The window's own words, as the About box's are, not an operation's.
inline constexpr char STOP_QUESTION_TITLE[] = "确认";
inline constexpr char STOP_QUESTION[] =
    "文件的加密或解密还没有完成。是否停止并关闭窗口？\r\n"
    "\r\n"
    "是：立即停止，不留下未完成的文件，原有文件不变。\r\n"
    "否：继续进行，不关闭窗口。";
