#include "window/keyboard_input.h"

#include <string>
#include <vector>

#include "platform/wide_text_win32.h"

namespace {

INPUT keyEvent(WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = flags;
    return input;
}

INPUT characterEvent(wchar_t character, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | flags;
    return input;
}

void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void pressKey(WORD virtualKey, bool withShift) {
    std::vector<INPUT> inputs;
    if (withShift) inputs.push_back(keyEvent(VK_SHIFT, 0));
    inputs.push_back(keyEvent(virtualKey, 0));
    inputs.push_back(keyEvent(virtualKey, KEYEVENTF_KEYUP));
    if (withShift) inputs.push_back(keyEvent(VK_SHIFT, KEYEVENTF_KEYUP));
    send(std::move(inputs));
}

void typeText(std::string_view text) {
    std::vector<INPUT> inputs;
    for (const wchar_t character : widen(text)) {
        inputs.push_back(characterEvent(character, 0));
        inputs.push_back(characterEvent(character, KEYEVENTF_KEYUP));
    }
    send(std::move(inputs));
}
