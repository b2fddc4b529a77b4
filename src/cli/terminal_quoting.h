#pragma once

#include <string>
#include <string_view>
#include <vector>

// A name as the console tool shows it: a terminal obeys the control
// characters in what it is given (a carriage return, an escape sequence that
// moves the cursor, erases a line or hides what follows), so a file named
// with them could rewrite the lines around it, a message of success among
// them; and it lays out bidirectional text by the marks in it, so that
// 已加密_a<U+202E>gpj.exe would read as a picture. Each of these is shown
// as a visible escape instead: the control characters (C0, DEL, and C1,
// U+0080 to U+009F), each byte that is not UTF-8, and the characters that
// are invisible or change the order or the lines of what follows (U+200B
// to U+200F, U+2028 and U+2029, U+202A to U+202E, U+2066 to U+2069,
// U+FEFF). Everything else, Chinese too, stays as it is.
//
// Two texts that differ are shown differently: the escapes' own mark is
// escaped where it stands for itself. On POSIX that mark is the backslash
// (\r, \n, \t, \x1b, \u009b, \u202e, \xff, and \\ for a backslash). On
// Windows the backslash separates a path's parts and is left as it is, so
// paths stay readable; the escapes there are bracketed, <r>, <x1b>,
// <u202e>, <xff>, as no Windows name can hold "<", and "<" itself is <x3c>.
//
// A text shown this way is shown once: quoted again, its marks would be
// escaped a second time.
std::string quotedForTerminal(std::string_view text);

// The same, a piece for each character or byte of the text: the character
// itself or its whole escape, so that what shortens a name for the
// terminal can cut between two pieces, never inside an escape.
std::vector<std::string> quotedPieces(std::string_view text);
