// One line of a backup file, as the restore reads it. A line whose first
// character is ';' or '#' is a comment; one of nothing but white space is
// empty; a data line is
//
//     [white space] ADDRESS ':' [white space] V1 <white space> V2 ... V8 [rest]
//
// every number hexadecimal, either case, with an optional "0x" prefix, of as
// many digits as it likes: the address counts by its low 16 bits, a value by
// its low 8; whatever follows the eighth value's last digit is ignored ("8G"
// is the value 8 and a rest "G"). Anything else (no address, white space
// before the colon, fewer than eight values, a value that is not hexadecimal
// or is not set off by white space) is incomplete: nothing of it is used.
#pragma once

// The values of one data line: eight bytes from its address on.
const int LINE_BYTES = 8;

enum {
    BACKUP_LINE_COMMENT,
    BACKUP_LINE_EMPTY,
    BACKUP_LINE_DATA,
    BACKUP_LINE_INCOMPLETE,
    // Only from the file reader (obd/backup_reader.h): a comment the backup
    // wrote in place of a line whose read answer was damaged, and the end.
    BACKUP_LINE_DAMAGED,
    BACKUP_LINE_END,
};

// Classifies a zero-terminated line (its line feed may still be on it). For
// a data line, its address and eight values are stored; for any other kind
// neither is touched. With `end`, a data line's *end is where its eighth
// value stops.
int parseBackupLine(const char* line, unsigned* address, unsigned char values[LINE_BYTES],
                    const char** end = nullptr);
