#pragma once

#include <optional>
#include <string>
#include <string_view>

// Inputs and outputs are files on a disk. Windows also opens devices by
// path: the names it keeps for them in every folder, with or without an
// extension (NUL, CON, PRN, AUX, COM0 to COM9 and LPT0 to LPT9, also with a
// superscript digit, CONIN$, CONOUT$: C:\work\nul.txt is the null device),
// and whatever the device namespaces reach (\\.\, \\?\GLOBALROOT\, \??\).
// Opening one may wait on it, read a console or change a port, so such a
// path is refused before anything opens it.

// True for a path that names a device rather than a file: one of the kept
// names as its last part, or a path in a device namespace other than the
// extended forms of a drive's path, a network share's or a volume's
// (\\?\C:\..., \\?\UNC\..., \\?\Volume{...}\...).
bool namesDevice(std::wstring_view path);

// True for a named pipe of this computer: \\.\pipe\NAME or \\?\pipe\NAME.
bool namesLocalPipe(std::wstring_view path);

// The path in the form for the file API (fileApiPath), or nothing when it
// cannot name a file on a disk: it is not valid text (widenName), it names
// a device, or it has no name at all.
std::optional<std::wstring> diskFilePath(std::string_view path);
