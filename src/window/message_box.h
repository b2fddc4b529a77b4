#pragma once

#include <windows.h>

#include <string>

#include "operations/message_kind.h"

// Shows a modal message box owned by the window, with the icon of its kind,
// and returns once it is dismissed. An always-on-top owner would hide the
// box behind itself, so it is lowered while the box is open and raised
// again after; an owner that is not on top stays as it is.
void showMessageBox(HWND owner, const std::string& text, MessageKind kind,
                    const std::string& title);

// Asks a question with Yes and No in a box like those, under the same rule,
// and returns whether the answer is Yes. No is the default button: a key
// pressed by chance changes nothing.
[[nodiscard]] bool askYesOrNo(HWND owner, const std::string& text, const std::string& title);
