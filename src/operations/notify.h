#pragma once

#include <string>

#include "operations/form_port.h"

// Shows one message box under its kind's title; only Plain boxes take the
// caller's. How a box is kept in front of the window is the window's
// business.
void notify(FormPort& port, const std::string& text, MessageKind kind,
            const std::string& title = {});
