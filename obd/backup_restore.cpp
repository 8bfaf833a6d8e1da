// Writing a backup file back into the module, byte by byte: one write
// request and its 0xF9 answer per byte, in file order and, within a line, in
// address order (the format: obd/backup_files.cpp, obd/backup_line.h).
//
// Where this departs from a plain line-by-line restore:
// - the whole file is read and checked before the first write, so that no
//   slow stretch of the file (a long run of comments) ever keeps the module
//   waiting between two writes; a file beyond the reader's limits
//   (obd/backup_reader.h), one with a line that is neither a comment, empty,
//   nor a complete data line, or one without any data line, writes nothing
//   and says why; a line the backup marked damaged is skipped;
// - when its header names another part number than the connected module's,
//   the restore stops before writing and the menu asks the user;
// - an answer that never comes ends the restore: the module is gone;
// - while some copies of a long coding byte are written and others of the
//   same byte are still to come, a termination request waits, so that it
//   never leaves the three copies unequal;
// - the panel shows which line is being written, and the outcome is left in
//   operationNotice().
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "include/start_state.h"
#include "include/vantaro.h"
#include "obd/backup_reader.h"
#include "platform/pc.h"

namespace {

const int STREAM_BUFFER_SIZE = 512;
const int MAX_DATA_LINES = BACKUP_DATA_LINE_LIMIT;

const char* const NOTHING_WRITTEN = "No se ha escrito nada en el m\xA2" "dulo";

struct DataLine {
    unsigned short address;
    unsigned char values[LINE_BYTES];
};

char streamBuffer[STREAM_BUFFER_SIZE];
DataLine dataLines[MAX_DATA_LINES];
int dataLineCount;
// Lines the backup marked damaged: skipped, and told in the outcome.
int damagedLineCount;
unsigned firstDamagedAddress;
tBackupReader reader;
const char* const filePart = reader.partNumber;
char loadedName[300];
bool awaitingAnswer;

// The text of `s` without the blanks around it, into out.
void trimmed(const char* s, int length, char* out, int size) {
    while (length > 0 && (*s == ' ' || *s == '\t')) s++, length--;
    while (length > 0 && (s[length - 1] == ' ' || s[length - 1] == '\t' || s[length - 1] == '\n'))
        length--;
    std::snprintf(out, size, "%.*s", length, s);
}

const char* modulePart() {
    static char part[51];
    const char* field = reinterpret_cast<const char*>(ecuData.partNumber);
    trimmed(field, static_cast<int>(strnlen(field, sizeof ecuData.partNumber)), part, sizeof part);
    return part;
}

void fileFailed(const char* what, const char* fileName, int errorNumber) {
    char text[400];
    std::snprintf(text, sizeof text, "%s %s: %s", what, fileName, pc::systemReason(errorNumber));
    setOperationNotice(text, NOTHING_WRITTEN);
}

// Reads fileName whole into dataLines. False, with the notice set, when it
// cannot be read or is not a backup that can be written; a file of comments
// alone is one, with no line to write (the notice says so).
bool loadFile(const char* fileName) {
    dataLineCount = 0;
    damagedLineCount = 0;
    errno = 0;
    std::FILE* input = pc::openRegularFile(fileName);
    const int openError = errno;
    if (input != nullptr) std::setvbuf(input, streamBuffer, _IOFBF, sizeof streamBuffer);
    drawOpMessage("Restaurando EPROM desde fichero", fileName);
    if (input == nullptr) {
        fileFailed("No se pudo abrir", fileName, openError);
        return false;
    }

    int badLines = 0, firstBad = 0;
    startBackupRead(reader, input);
    unsigned address;
    unsigned char values[LINE_BYTES];
    for (int kind; (kind = nextBackupLine(reader, &address, values)) != BACKUP_LINE_END;) {
        if (kind == BACKUP_LINE_INCOMPLETE && badLines++ == 0) firstBad = reader.lineNumber;
        if (kind == BACKUP_LINE_DAMAGED && damagedLineCount++ == 0) firstDamagedAddress = address;
        if (kind != BACKUP_LINE_DATA) continue;
        DataLine& d = dataLines[dataLineCount++];
        d.address = static_cast<unsigned short>(address);
        std::memcpy(d.values, values, LINE_BYTES);
    }
    const bool tooLarge = reader.tooLarge != 0;
    const int readError = std::ferror(input) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(input);

    char text[400];
    if (readError != 0) {
        fileFailed("No se pudo leer", fileName, readError);
        return false;
    }
    if (tooLarge) {
        std::snprintf(text, sizeof text,
                      "%s no es una copia: pasa de %ld bytes o de %d l\xA1neas de datos", fileName,
                      BACKUP_FILE_LIMIT, MAX_DATA_LINES);
        setOperationNotice(text, NOTHING_WRITTEN);
        return false;
    }
    if (badLines > 0) {
        std::snprintf(text, sizeof text, "%s: l\xA1nea %d no v\xA0lida (%d l\xA1nea%s no v\xA0lida%s)",
                      fileName, firstBad, badLines, badLines == 1 ? "" : "s",
                      badLines == 1 ? "" : "s");
        setOperationNotice(text, NOTHING_WRITTEN);
        return false;
    }
    if (dataLineCount == 0) {
        std::snprintf(text, sizeof text, "%s no tiene l\xA1neas de datos", fileName);
        setOperationNotice(text, NOTHING_WRITTEN);
    }
    return true;
}

// Where the copies of each long coding byte are written, by write index
// (line * 8 + byte): a byte's writes are "open" from the first of its
// copies to the last, and only where the file writes all three.
struct CopySpan {
    int first;
    int last;
};

void spansOf(const short copies[][3], int copyRows, CopySpan* spans) {
    for (int r = 0; r < copyRows; r++) {
        int firstOf[3] = {-1, -1, -1};
        for (int i = 0; i < dataLineCount * LINE_BYTES; i++) {
            unsigned a = (dataLines[i / LINE_BYTES].address + i % LINE_BYTES) & 0xFFFF;
            for (int c = 0; c < 3; c++)
                if (firstOf[c] < 0 && a == (static_cast<unsigned>(copies[r][c]) & 0xFFFF))
                    firstOf[c] = i;
        }
        spans[r] = CopySpan{-1, -1};
        if (firstOf[0] < 0 || firstOf[1] < 0 || firstOf[2] < 0) continue;
        int lo = firstOf[0], hi = firstOf[0];
        for (int c = 1; c < 3; c++) {
            if (firstOf[c] < lo) lo = firstOf[c];
            if (firstOf[c] > hi) hi = firstOf[c];
        }
        spans[r] = CopySpan{lo, hi};
    }
}

void tellOutcome(const tWriteCount& n, int lostAtLine) {
    const int total = dataLineCount * LINE_BYTES;
    char text[400], detail[300];
    if (n.written == 0)
        std::snprintf(text, sizeof text, "No se ha escrito nada en el m\xA2" "dulo desde %s",
                      loadedName);
    else if (n.written == total)
        std::snprintf(text, sizeof text, "Restaurados los %d bytes (%d l\xA1nea%s) de %s", total,
                      dataLineCount, dataLineCount == 1 ? "" : "s", loadedName);
    else
        std::snprintf(text, sizeof text, "Restaurados %d de %d bytes de %s", n.written, total,
                      loadedName);
    detail[0] = '\0';
    if (n.refused > 0 || n.damaged > 0 || n.lost > 0) {
        char lost[80] = "";
        if (n.lost > 0)
            std::snprintf(lost, sizeof lost, "; sin respuesta en la l\xA1nea %d de %d", lostAtLine,
                          dataLineCount);
        std::snprintf(detail, sizeof detail, "Escrituras rechazadas %d, err\xA2neas %d%s", n.refused,
                      n.damaged, lost);
    }
    setOperationNotice(text, detail);
}

int writeLoadedFile(const short copies[][3], int copyRows) {
    static CopySpan spans[64];
    if (copyRows > static_cast<int>(sizeof spans / sizeof spans[0]))
        copyRows = static_cast<int>(sizeof spans / sizeof spans[0]);
    spansOf(copies, copyRows, spans);

    tWriteCount n = {0, 0, 0, 0};
    int error = 0;
    int holds = 0;
    int lostAtLine = 0;
    drawOpProgress(0, dataLineCount);
    for (int j = 0; j < dataLineCount && error >= 0; j++) {
        const DataLine& d = dataLines[j];
        std::memcpy(epromBuffer, d.values, LINE_BYTES);
        for (int k = 0; k < LINE_BYTES; k++) {
            const int i = j * LINE_BYTES + k;
            for (int r = 0; r < copyRows; r++)
                if (spans[r].first == i && spans[r].last > i) {
                    pc::holdTermination();
                    holds++;
                }
            sendWriteEprom((d.address + k) & 0xFFFF, epromBuffer[k]);
            // Behind the line's values, which are still to be written.
            error = readBlock(epromBuffer + 10, 0, TITLE_WRITE_ANSWER);
            countWriteAnswer(n, error);
            if (error < 0) {
                lostAtLine = j + 1;
                break;
            }
            drawStar();
            bool released = false;
            for (int r = 0; r < copyRows; r++)
                if (spans[r].last == i && spans[r].first < i) {
                    pc::releaseTermination();
                    holds--;
                    released = true;
                }
            // The copies are whole again: a termination asked for meanwhile
            // takes effect here, before the next byte's copies begin.
            if (released && holds == 0) pc::delay(0);
        }
        if (error >= 0) drawOpProgress(j + 1, dataLineCount);
    }
    // A restore the module cut short leaves nothing held.
    for (; holds > 0; holds--) pc::releaseTermination();
    tellOutcome(n, lostAtLine);
    return error;
}

}  // namespace

int restoreCCM(const char* fileName, const short copies[][3], int copyRows) {
    clearOperationNotice();
    awaitingAnswer = false;
    std::snprintf(loadedName, sizeof loadedName, "%s", fileName);
    if (!loadFile(fileName)) return -1;
    if (dataLineCount == 0) return 0;
    if (filePart[0] != '\0' && std::strcmp(filePart, modulePart()) != 0) {
        awaitingAnswer = true;
        return 0;
    }
    return writeLoadedFile(copies, copyRows);
}

bool restoreAwaitsAnswer() { return awaitingAnswer; }

const char* restoreFilePart() { return filePart; }

int restoreAnswered(int key, const short copies[][3], int copyRows) {
    if (!awaitingAnswer) return 0;
    awaitingAnswer = false;
    if (key == 'S' || key == 's') {
        drawOpMessage("Restaurando EPROM desde fichero", loadedName);
        return writeLoadedFile(copies, copyRows);
    }
    char text[400];
    std::snprintf(text, sizeof text, "Restauraci\xA2n de %s abandonada: no se ha escrito nada",
                  loadedName);
    setOperationNotice(text, "");
    return 0;
}

void resetBackupRestore() {
    dataLineCount = 0;
    damagedLineCount = 0;
    firstDamagedAddress = 0;
    startBackupRead(reader, nullptr);
    loadedName[0] = '\0';
    awaitingAnswer = false;
}
