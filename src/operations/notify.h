#pragma once

#include <string>

#include "operations/form_port.h"

// Shows one message box. An always-on-top window would hide the box behind
// itself, so the state is lowered while the box is open and restored after.
// Only Plain boxes take the caller's title.
void notify(FormPort& port, const std::string& text, MessageKind kind,
            const std::string& title = {});
