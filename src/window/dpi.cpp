#include "window/dpi.h"

#include "platform/system_libraries_win32.h"
#include "platform/unique_handle_win32.h"

namespace {

struct ScreenDcTraits {
    using Handle = HDC;
    static Handle invalid() { return nullptr; }
    static void close(Handle dc) { ReleaseDC(nullptr, dc); }
};

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

GetDpiForWindowFunction getDpiForWindow() {
    static const auto function =
        lookUp<GetDpiForWindowFunction>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    return function;
}

GetSystemMetricsForDpiFunction getSystemMetricsForDpi() {
    static const auto function = lookUp<GetSystemMetricsForDpiFunction>(
        GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi");
    return function;
}

}  // namespace

int scaled(int value, int dpi) {
    return MulDiv(value, dpi, DESIGN_DPI);
}

int windowDpi(HWND window) {
    if (const GetDpiForWindowFunction function = getDpiForWindow()) {
        if (const UINT dpi = function(window)) return static_cast<int>(dpi);
    }
    return systemDpi();
}

int systemDpi() {
    const UniqueHandle<ScreenDcTraits> screen(GetDC(nullptr));
    if (!screen) return DESIGN_DPI;
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

int systemMetric(int metric, int dpi) {
    if (const GetSystemMetricsForDpiFunction function = getSystemMetricsForDpi()) {
        return function(metric, static_cast<UINT>(dpi));
    }
    return MulDiv(GetSystemMetrics(metric), dpi, systemDpi());
}
