#include <windows.h>

#include "password_memory/text_cipher.h"
#include "platform/dpapi_protection_win32.h"
#include "platform/program_arguments_win32.h"
#include "platform/registry_win32.h"
#include "window/main_window.h"
#include "window/ui_message.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    const TextCipher cipher;
    WindowsRegistry registry;
    DpapiProtection protection;
    MainWindow window(cipher, registry, protection);
    if (!window.create(showCommand, programArguments())) return 1;

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatchUiMessage(window.handle(), message);
    return static_cast<int>(message.wParam);
}
