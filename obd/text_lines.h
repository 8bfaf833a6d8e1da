// Lines of a DOS text file as the program's text-mode reads see them: a line
// is taken through its line feed, at most TEXT_LINE_CHARS characters at a
// time (a longer one comes in pieces, each a line of its own), carriage
// returns are dropped wherever they stand, and a Ctrl-Z (0x1A) ends the file.
// Shared by the backup reader and the long coding texts loader.
#pragma once

#include <cstdio>

const int TEXT_LINE_CHARS = 254;

// Reads the next line into `line` (room for TEXT_LINE_CHARS + 1), the line
// feed kept when it fitted, zero-terminated. Returns the number of characters
// stored (a zero byte in the file counts, so a shorter strlen tells of one),
// 0 at the end of the file or after a read error (ferror tells the two apart).
int readTextLine(std::FILE* input, char* line);
