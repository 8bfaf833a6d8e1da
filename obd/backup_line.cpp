// The data-line reader of the backup file. It takes a number only when it is
// all there and never guesses: a line it cannot read in full is reported as
// incomplete and nothing of it is used.
#include "obd/backup_line.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal number at *p, kept to `mask`; on success *p moves behind it.
bool readHex(const char** p, unsigned mask, unsigned* value) {
    const char* s = *p;
    // "0x" is a prefix only with digits behind it; otherwise it is the 0.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hexDigit(s[2]) >= 0) s += 2;
    if (hexDigit(*s) < 0) return false;
    unsigned v = 0;
    for (int d; (d = hexDigit(*s)) >= 0; s++) v = ((v << 4) | static_cast<unsigned>(d)) & mask;
    *value = v;
    *p = s;
    return true;
}

const char* skipBlanks(const char* s) {
    while (isBlank(*s)) s++;
    return s;
}

}  // namespace

int parseBackupLine(const char* line, unsigned* address, unsigned char values[8],
                    const char** end) {
    if (line[0] == ';' || line[0] == '#') return BACKUP_LINE_COMMENT;

    const char* p = skipBlanks(line);
    if (*p == '\0') return BACKUP_LINE_EMPTY;

    unsigned a;
    if (!readHex(&p, 0xFFFF, &a) || *p != ':') return BACKUP_LINE_INCOMPLETE;
    p++;

    unsigned char v[8];
    for (int k = 0; k < 8; k++) {
        const char* start = skipBlanks(p);
        if (k > 0 && start == p) return BACKUP_LINE_INCOMPLETE;  // not set off
        unsigned value;
        if (!readHex(&start, 0xFF, &value)) return BACKUP_LINE_INCOMPLETE;
        v[k] = static_cast<unsigned char>(value);
        p = start;
    }
    *address = a;
    for (int k = 0; k < 8; k++) values[k] = v[k];
    if (end != nullptr) *end = p;
    return BACKUP_LINE_DATA;
}
