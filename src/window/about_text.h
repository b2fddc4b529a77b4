#pragma once

#include <string>

// The About box's text, its lines joined by CR LF.
std::string aboutText();
