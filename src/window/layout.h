#pragma once

#include <windows.h>

#include <span>

// The main window as designed at 96 DPI: its place and outer size on screen.
inline constexpr POINT WINDOW_POSITION = {50, 50};
inline constexpr SIZE WINDOW_SIZE = {282, 171};

// One control of the main window. Every control is a child of the main window
// itself, so that all notifications reach one window procedure; those drawn
// inside the group box are designed relative to the box's origin.
struct ControlDesign {
    int id;
    const wchar_t* className;
    DWORD style;  // beyond WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    bool inGroup;
    RECT design;  // left, top, right, bottom at 96 DPI, relative to the parent
    const char* caption;
    // What a screen reader calls it: what it is for, in the captions'
    // words. The remember button's follows its caption.
    const char* accessibleName;
};

std::span<const ControlDesign> controlDesigns();

// Where the control goes in the main window's client area at the DPI.
RECT controlRect(const ControlDesign& control, int dpi);
