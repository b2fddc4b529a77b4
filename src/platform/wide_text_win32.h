#pragma once

#include <string>
#include <string_view>

// The program's text is UTF-8; Windows' W functions take UTF-16.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);
