#include "window/message_font.h"

#include "window/dpi.h"

UniqueFont messageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return UniqueFont();
    }
    // The system gives the font at its own DPI, not necessarily the window's.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi());
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}
