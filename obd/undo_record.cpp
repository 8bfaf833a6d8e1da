// The undo record of a change to the module (include/diagnostics.h), a
// text file a person can read and the adaptation and coding panels can
// read back (docs/undo-record.md):
//
//   ; comment lines, which say what the record is and how to use it
//   modulo 1C0959799C
//   taller 01234
//   adaptacion canal 05 valor 00001      or      codificacion 00259
//   nuevo 00000
//
// It goes through the disk writer (platform/pc.h) as a DISK_NEW file, so
// the link never waits on the disk: the record is handed over whole and
// the call returns once it is on the disk under its name, the module kept
// awake with acknowledges meanwhile. A name taken between the choice and
// the claim passes to the next free one, as the ANTES files' do.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "include/diagnostics.h"
#include "include/start_state.h"
#include "obd/text_lines.h"
#include "platform/pc.h"

namespace {

const char* const NAME_FORMAT = "DESH%04d.txt";
const char* const NAME_PATTERN = "DESH####.txt";
const long RESERVE_BYTES = 1000;

char name[UNDO_RECORD_NAME_CHARS + 1];
int number;  // of the record written last, 0 before any

// The first free name from `from` on into `candidate`; 0 when none is left.
int freeNumberFrom(int from, char* candidate) {
    for (int n = from; n <= MAX_UNDO_RECORD; n++) {
        undoRecordFileName(n, candidate);
        if (!pc::fileExists(candidate)) return n;
    }
    errno = EEXIST;
    return 0;
}

// The record's text, which names `n`, the number of the file it goes to.
void writeRecord(int file, const tUndoRecord& r, int n) {
    pc::diskPrintf(file, "; Vantaro: lo que el m\xA2" "dulo ten\xA1" "a antes de un cambio.\r\n");
    pc::diskPrintf(file, "; Para volver a ponerlo: opci\xA2n 8 del men\xA3 comfort, %s, tecla D y %d.\r\n",
                   r.kind == UNDO_ADAPTATION ? "5 (adaptaci\xA2n)" : "6 (codificaci\xA2n)", n);
    pc::diskPrintf(file, "modulo %s\r\n", r.partNumber);
    pc::diskPrintf(file, "taller %05u\r\n", r.workshop);
    if (r.kind == UNDO_ADAPTATION)
        pc::diskPrintf(file, "adaptacion canal %02d valor %05u\r\n", r.channel, r.value);
    else
        pc::diskPrintf(file, "codificacion %05u\r\n", r.value);
    pc::diskPrintf(file, "nuevo %05u\r\n", r.changedTo);
}

// A line's words after its keyword; false when the keyword is not there.
bool keyword(const char* line, const char* word, const char** rest) {
    const size_t length = std::strlen(word);
    if (std::strncmp(line, word, length) != 0 || line[length] != ' ') return false;
    *rest = line + length + 1;
    return true;
}

// A decimal number of 1 to `digits` digits, up to `max`, at `*text`, which
// is moved behind it; no sign, no blank before it.
bool digitsAt(const char** text, int digits, unsigned max, unsigned* value) {
    unsigned v = 0;
    int n = 0;
    for (; **text >= '0' && **text <= '9'; (*text)++, n++)
        if (n < digits) v = v * 10 + (unsigned)(**text - '0');
    if (n == 0 || n > digits || v > max) return false;
    *value = v;
    return true;
}

// A number of up to five digits, up to `max`, and nothing else behind it.
bool number5(const char* text, unsigned max, unsigned* value) {
    return digitsAt(&text, 5, max, value) && *text == '\0';
}

// The items of a record, each on one line at most once.
enum { MODULE_LINE = 1, WORKSHOP_LINE = 2, CHANGED_TO_LINE = 4, CHANGE_LINE = 8 };

// One line of a record into `r`; false when it is none of the record's, or
// an item a line before gave already.
bool takeLine(char* line, tUndoRecord* r, int* seen) {
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == ' ')) line[--length] = '\0';
    if (length == 0 || line[0] == ';') return true;
    const char* rest;
    int item = 0;
    bool good = false;
    if (keyword(line, "modulo", &rest)) {
        item = MODULE_LINE;
        const size_t part = std::strlen(rest);
        good = part > 0 && part < sizeof r->partNumber;
        if (good) std::memcpy(r->partNumber, rest, part + 1);
    } else if (keyword(line, "taller", &rest)) {
        item = WORKSHOP_LINE;
        good = number5(rest, 65535, &r->workshop);
    } else if (keyword(line, "nuevo", &rest)) {
        item = CHANGED_TO_LINE;
        good = number5(rest, 65535, &r->changedTo);
    } else if (keyword(line, "codificacion", &rest)) {
        item = CHANGE_LINE;
        r->kind = UNDO_CODING;
        good = number5(rest, MAX_CODING, &r->value);
    } else if (keyword(line, "adaptacion", &rest) && keyword(rest, "canal", &rest)) {
        item = CHANGE_LINE;
        unsigned channel = 0;
        r->kind = UNDO_ADAPTATION;
        good = digitsAt(&rest, 2, MAX_CHANNEL, &channel) && *rest == ' ' && keyword(rest + 1, "valor", &rest) &&
               number5(rest, MAX_ADAPTATION_VALUE, &r->value);
        r->channel = (int)channel;
    }
    if (!good || (*seen & item) != 0) return false;
    *seen |= item;
    return true;
}

bool ofModule(const tUndoRecord& record, const tEcuData& data) {
    char part[sizeof record.partNumber];
    undoRecordPart(data, part);
    return std::strcmp(record.partNumber, part) == 0;
}

}  // namespace

void undoRecordPart(const tEcuData& data, char* part) {
    int length = (int)strnlen((const char*)data.partNumber, sizeof data.partNumber);
    while (length > 0 && data.partNumber[length - 1] == ' ') length--;
    const int room = (int)sizeof tUndoRecord{}.partNumber - 1;
    if (length > room) length = room;
    std::memcpy(part, data.partNumber, (size_t)length);
    part[length] = '\0';
}

void undoRecordFileName(int n, char* candidate) {
    std::snprintf(candidate, UNDO_RECORD_NAME_CHARS + 1, NAME_FORMAT, n);
}

bool writeUndoRecord(const tUndoRecord& record) {
    char candidate[UNDO_RECORD_NAME_CHARS + 1];
    int error = 0;
    int n = 0;
    for (int from = 1;; ) {
        n = freeNumberFrom(from, candidate);
        if (n == 0) return false;
        errno = 0;
        const int file = openKeepingLink(candidate, pc::DISK_NEW, RESERVE_BYTES);
        if (file < 0) return false;
        writeRecord(file, record, n);
        pc::diskCommit(file, candidate);
        keepLinkUntilWritten(file);
        error = pc::diskError(file);
        // Closed, and a temporary that took no name gone, before the answer.
        pc::diskClose(file);
        keepLinkUntilWritten(file);
        // A name taken since it was chosen: the record again, under the next.
        if (error != EEXIST) break;
        from = n + 1;
    }
    if (error != 0) {
        errno = error;
        return false;
    }
    number = n;
    std::snprintf(name, sizeof name, "%s", candidate);
    return true;
}

const char* undoRecordName() { return name; }

const char* undoRecordReason(int error) {
    return error == EEXIST ? pc::text(TX_UNDO_RECORD_NAMES_TAKEN) : pc::systemReason(error);
}
int undoRecordNumber() { return number; }

int readUndoRecord(int n, int kind, const tEcuData* data, tUndoRecord* record) {
    char fileName[UNDO_RECORD_NAME_CHARS + 1];
    undoRecordFileName(n, fileName);
    *record = tUndoRecord{};
    std::FILE* input = pc::openRegularFile(fileName);
    if (!input) return UNDO_READ_MISSING;
    const int utf8 = isUtf8Text(input);
    char line[TEXT_LINE_CHARS + 1];
    int seen = 0, length;
    bool good = true;
    bool lineStart = true, inComment = false;
    while (good && (length = readTextLine(input, line, utf8)) > 0) {
        // A line longer than the reader's piece comes in pieces: the rest of
        // a comment is skipped; of any other line it makes the record bad,
        // as a zero byte in a line does.
        const bool piece = !lineStart;
        lineStart = line[length - 1] == '\n';
        if (!piece) inComment = line[0] == ';';
        if ((int)std::strlen(line) != length) good = false;
        else if (!piece) good = takeLine(line, record, &seen);
        else good = inComment;
    }
    good = good && !std::ferror(input);
    std::fclose(input);
    if (!good || (seen & (MODULE_LINE | CHANGE_LINE)) != (MODULE_LINE | CHANGE_LINE)) return UNDO_READ_MALFORMED;
    if (record->kind != kind) return UNDO_READ_OTHER_KIND;
    return data && !ofModule(*record, *data) ? UNDO_READ_OTHER_MODULE : UNDO_READ_OK;
}


void removeStaleUndoRecordTemporaries() { pc::removeStaleTemporaries(NAME_PATTERN); }

void resetUndoRecord() {
    name[0] = '\0';
    number = 0;
}
