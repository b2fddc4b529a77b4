#pragma once

#include <string>

#include "form_port.h"

enum class MessageKind { Error, Success, Plain };

// Message-box flags of each kind: error icon, information icon, no icon.
unsigned messageFlags(MessageKind kind);

// Shows one message box. An always-on-top window would hide the box behind
// itself, so the state is lowered while the box is open and restored after.
// Only Plain boxes take the caller's title.
void notify(FormPort& port, const std::string& text, MessageKind kind,
            const std::string& title = {});
