#include <windows.h>

#include "password_memory/text_cipher.h"
#include "platform/core_dumps.h"
#include "platform/dpapi_protection_win32.h"
#include "platform/program_arguments_win32.h"
#include "platform/registry_win32.h"
#include "window/main_window.h"
#include "window/taskbar_button.h"
#include "window/ui_message.h"

namespace {

// COM on the UI thread, which the taskbar button and the shell's dialogs
// use; without it the program still runs, its progress unseen.
class ComApartment {
  public:
    ComApartment()
        : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

  private:
    HRESULT result_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    refuseMemoryDumps();
    const ComApartment com;
    const TextCipher cipher;
    WindowsRegistry registry;
    DpapiProtection protection;
    TaskbarButton taskbar;
    MainWindow window(cipher, registry, protection, taskbar);
    if (!window.create(showCommand, programArguments())) return 1;

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatchUiMessage(window.handle(), message);
    return static_cast<int>(message.wParam);
}
