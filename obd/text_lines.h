// Lines of a DOS text file as the program's text-mode reads see them: a line
// is taken through its line feed, at most TEXT_LINE_CHARS characters at a
// time (a longer one comes in pieces, each a line of its own), a carriage
// return before a line feed is dropped, and a Ctrl-Z (0x1A) ends the file.
// Any other carriage return (a file with CR line ends) ends its line as a
// line feed would, except in a backup file, whose reader drops every
// carriage return as the program always has.
// The one reader of text lines: the backup reader and the long coding texts
// loader both read through it.
#pragma once

#include <cstdio>

const int TEXT_LINE_CHARS = 254;

// Whether the file is taken as UTF-8: all of it valid UTF-8, up to a Ctrl-Z,
// with at least one character beyond ASCII. Reads the file and goes back to
// its start, behind a UTF-8 byte order mark if the file begins with one.
int isUtf8Text(std::FILE* input);

// Reads the next line into `line` (room for TEXT_LINE_CHARS + 1), the line
// feed kept when it fitted, zero-terminated, each character a code page 437
// byte: with `utf8`, each UTF-8 character of the file becomes one ('?' for a
// shape code page 437 lacks); without, the bytes are taken as they are.
// Returns the number of characters taken (a zero byte in the file counts as
// one), 0 at the end of the file or after a read error (ferror tells the
// two apart).
enum CarriageReturns { CR_ALONE_ENDS_LINE, CR_ALWAYS_DROPPED };
int readTextLine(std::FILE* input, char* line, int utf8 = 0, CarriageReturns cr = CR_ALONE_ENDS_LINE);
