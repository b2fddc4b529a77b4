#pragma once

#include <windows.h>

// The layout is designed at 96 DPI.
inline constexpr int DESIGN_DPI = 96;

// A length of the 96-DPI design at the DPI.
int scaled(int value, int dpi);

// The DPI the window is shown at. GetDpiForWindow is looked up at run time,
// since Windows before 10 (1607) and older Wine lack it; then the screen's.
int windowDpi(HWND window);

// The DPI the system reports its metrics in.
int systemDpi();

// A system metric (SM_CXICON...) as it is at the DPI. GetSystemMetricsForDpi
// is looked up, as GetDpiForWindow is; without it the system's metric is
// scaled from its own DPI.
int systemMetric(int metric, int dpi);
