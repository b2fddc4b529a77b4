#pragma once

#include <windows.h>

#include "operations/message_kind.h"

// A message box's flags for each kind: an error icon, an information icon,
// no icon; an OK button in every case.
UINT messageBoxFlags(MessageKind kind);
