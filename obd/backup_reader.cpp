// Whole lines of a backup file out of the text reader's pieces: see
// backup_reader.h.
#include "obd/backup_reader.h"

#include <cstring>

namespace {

// A data line is kept up to this many characters, runs of blanks counted as
// one: far more than any eight values need.
const int KEPT_CHARS = 1024;

char piece[TEXT_LINE_CHARS + 1];
char kept[KEPT_CHARS + 1];

const char DAMAGED_MARK[] = " -- -- -- -- -- -- -- --";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }

// The characters of `s` without the blanks around it, into out.
void trimmed(const char* s, char* out, int size) {
    while (isBlank(*s)) s++;
    int length = static_cast<int>(std::strlen(s));
    while (length > 0 && isBlank(s[length - 1])) length--;
    if (length > size - 1) length = size - 1;
    std::memcpy(out, s, length);
    out[length] = '\0';
}

void notePartNumber(tBackupReader& r, const char* comment) {
    static const char label[] = "; Referencia:";
    if (r.partNumber[0] != '\0' || std::strncmp(comment, label, sizeof label - 1) != 0) return;
    trimmed(comment + sizeof label - 1, r.partNumber, sizeof r.partNumber);
}

// "; AAAAAA: -- -- ..." as dumpCCM writes it for a damaged line.
bool isDamagedLine(const char* comment, unsigned* address) {
    if (comment[0] != ';' || comment[1] != ' ') return false;
    unsigned a = 0;
    const char* p = comment + 2;
    int digits = 0;
    for (;; p++, digits++) {
        int d = *p >= '0' && *p <= '9' ? *p - '0'
                : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10
                                         : -1;
        if (d < 0) break;
        a = ((a << 4) | static_cast<unsigned>(d)) & 0xFFFF;
    }
    if (digits == 0 || *p != ':' ||
        std::strncmp(p + 1, DAMAGED_MARK, sizeof DAMAGED_MARK - 1) != 0)
        return false;
    *address = a;
    return true;
}

// Appends a piece to the kept line, one blank for each run of blanks.
// Whatever does not fit is dropped: `*cut` says so.
void keep(int* length, const char* text, bool* cut) {
    for (; *text; text++) {
        if (isBlank(*text) && *length > 0 && isBlank(kept[*length - 1])) continue;
        if (*length == KEPT_CHARS) {
            *cut = true;
            return;
        }
        kept[(*length)++] = *text;
    }
}

bool beyondLimit(tBackupReader& r) {
    if (std::ftell(r.input) > BACKUP_FILE_LIMIT) r.tooLarge = 1;
    return r.tooLarge != 0;
}

}  // namespace

void startBackupRead(tBackupReader& reader, std::FILE* input) {
    reader.input = input;
    reader.lineNumber = 0;
    reader.dataLines = 0;
    reader.tooLarge = 0;
    reader.utf8Mark = 0;
    reader.partNumber[0] = '\0';
}

int nextBackupLine(tBackupReader& r, unsigned* address, unsigned char values[LINE_BYTES]) {
    int n = readTextLine(r.input, piece, 0, CR_ALWAYS_DROPPED);
    if (n == 0 || beyondLimit(r)) return BACKUP_LINE_END;
    r.lineNumber++;
    if (r.lineNumber == 1 && std::strncmp(piece, "\xEF\xBB\xBF", 3) == 0) r.utf8Mark = 1;
    bool zeroByte = static_cast<int>(std::strlen(piece)) != n;
    const bool comment = piece[0] == ';' || piece[0] == '#';
    if (comment) notePartNumber(r, piece);
    unsigned damagedAt = 0;
    const bool damaged = comment && !zeroByte && isDamagedLine(piece, &damagedAt);

    int length = 0;
    bool cut = false;
    if (!comment) keep(&length, piece, &cut);
    // The rest of the line, piece by piece.
    while (n > 0 && piece[n - 1] != '\n') {
        n = readTextLine(r.input, piece, 0, CR_ALWAYS_DROPPED);
        if (n == 0) break;
        if (beyondLimit(r)) return BACKUP_LINE_END;
        if (static_cast<int>(std::strlen(piece)) != n) zeroByte = true;
        if (!comment) keep(&length, piece, &cut);
    }
    if (zeroByte) return BACKUP_LINE_INCOMPLETE;
    if (damaged) {
        *address = damagedAt;
        return BACKUP_LINE_DAMAGED;
    }
    if (comment) return BACKUP_LINE_COMMENT;

    kept[length] = '\0';
    const char* end = nullptr;
    int kind = parseBackupLine(kept, address, values, &end);
    // An eighth value that runs into the cut may have lost digits.
    if (kind == BACKUP_LINE_DATA && cut && *end == '\0') kind = BACKUP_LINE_INCOMPLETE;
    if (kind == BACKUP_LINE_DATA && ++r.dataLines > BACKUP_DATA_LINE_LIMIT) {
        r.tooLarge = 1;
        return BACKUP_LINE_END;
    }
    return kind;
}

void damagedLineText(char* text, int size, unsigned address, const char* why) {
    std::snprintf(text, size, "; %06X:%s da\xA4" "ada: %s, no se restaura\r\n", address & 0xFFFF,
                  DAMAGED_MARK, why);
}
