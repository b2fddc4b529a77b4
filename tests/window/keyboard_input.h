#pragma once

#include <windows.h>

#include <string_view>

// Real key presses through SendInput: they reach whichever window has the
// keyboard focus in the foreground window, in this process or another, and
// pass through its thread's message loop as a user's keys do.

// Presses and releases one key, with Shift held when asked.
void pressKey(WORD virtualKey, bool withShift = false);

// Types the text character by character, as an input method delivers
// characters that have no key of their own.
void typeText(std::string_view text);
