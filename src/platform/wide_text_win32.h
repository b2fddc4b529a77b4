#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's text is UTF-8; Windows' W functions take UTF-16.

// Text that is shown or typed, as the system converts it: what is not valid
// in one form becomes U+FFFD in the other; but the bytes that narrowName
// gives a lone surrogate widen back to it, so that a name shown in a window
// is the one it was.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// Names of files are taken exactly as they are given. A name that is not
// valid UTF-16 (a lone surrogate, from the command line or a window) is not
// narrowed to U+FFFD, which would name another file, but to its
// surrogate's own three bytes, which are not UTF-8; widenName gives nothing
// for a name that is not UTF-8, so no file is ever opened or made under it,
// and every name stays apart from every other.
std::string narrowName(std::wstring_view name);
std::optional<std::wstring> widenName(std::string_view name);
