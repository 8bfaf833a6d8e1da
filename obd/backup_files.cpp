// Backup files of the module's EEPROM: a text file of 12 header lines with
// the module's identification, then per window (0x1000, 0x2000 ... 0x5000,
// 512 bytes each) an empty line, a three-line window header and up to 64
// data lines "AAAAAA: B0 B1 B2 B3 B4 B5 B6 B7", one per 8-byte read answer.
// Lines end in CR LF on disk; ';' starts a comment. The restore writes every
// data line of such a file back, byte by byte, in file order.
//
// Where this departs from a plain DOS text-file writer and reader:
// - the dump replaces the named file whole or not at all (the platform's
//   file replacement): a write error, a kill or a power cut leaves the old
//   file as it was, and so does a dump that the module cut short (a shorter
//   file is kept only where there was none before);
// - a read answer with fewer than eight data bytes gets no line (the format
//   cannot mark missing bytes), and the window goes on;
// - the restore skips a line it cannot read in full (see backup_line.h), and
//   a file it cannot read to its end counts as failed;
// - line feeds, carriage returns and Ctrl-Z in the identification are written
//   as '?', so that the header stays a header for the reader;
// - a failure leaves a short reason in fileNotice() for the menu to show,
//   and a dump that could not write its file returns -1.
#include <cstdarg>
#include <cstdio>

#include "include/start_state.h"
#include "include/vantaro.h"
#include "obd/backup_line.h"
#include "obd/text_lines.h"
#include "platform/pc.h"

namespace {

const int STREAM_BUFFER_SIZE = 512;
const int WINDOW_COUNT = 5;
const int WINDOW_SIZE = 0x200;
const int LINE_BYTES = 8;

char dumpStreamBuffer[STREAM_BUFFER_SIZE];
char restoreStreamBuffer[STREAM_BUFFER_SIZE];
char restoreLine[TEXT_LINE_CHARS + 1];

char notice[300];

void setNotice(const char* what, const char* fileName) {
    std::snprintf(notice, sizeof notice, "%s %s", what, fileName);
}

int writeText(std::FILE* output, const char* format, ...) __attribute__((format(printf, 2, 3)));
int writeText(std::FILE* output, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    int n = std::vfprintf(output, format, args);
    va_end(args);
    return n >= 0;
}

// An identification field as header text: up to its first zero, and never
// a character that would end the line or the file for the reader.
const char* headerText(const unsigned char* field, char* text) {
    int n = 0;
    for (; n < 50 && field[n] != 0; n++) {
        char c = static_cast<char>(field[n]);
        text[n] = (c == '\n' || c == '\r' || c == 0x1A) ? '?' : c;
    }
    text[n] = '\0';
    return text;
}

int writeHeader(std::FILE* output) {
    char a[51], b[51], c[51];
    const tEcuData& d = ecuData;
    return writeText(output, ";\r\n; DATOS DEL MODULO\r\n;\r\n") &&
           writeText(output, "; Referencia:  %s\r\n", headerText(d.partNumber, a)) &&
           writeText(output, "; Descripcion: %s%s\r\n", headerText(d.description1, a),
                     headerText(d.description2, b)) &&
           writeText(output, "; Soft Coding: %05u\r\n", softCoding(d.binario)) &&
           writeText(output, "; Workshop:    %05u\r\n", workshopCode(d.binario)) &&
           writeText(output, "; Info extra1: %s%s%s\r\n", headerText(d.extra1, a),
                     headerText(d.extra2, b), headerText(d.extra3, c)) &&
           writeText(output, "; Info extra2: %s%s%s\r\n", headerText(d.extra4, a),
                     headerText(d.extra5, b), headerText(d.extra6, c)) &&
           writeText(output, "; Info extra3: %s%s%s\r\n", headerText(d.extra7, a),
                     headerText(d.extra8, b), headerText(d.extra9, c)) &&
           writeText(output, "; Info extra4: %s%s%s\r\n", headerText(d.extra10, a),
                     headerText(d.extra11, b), headerText(d.extra12, c)) &&
           writeText(output, ";--------------------------------------------------\r\n");
}

}  // namespace

const char* fileNotice() { return notice; }

void clearFileNotice() { notice[0] = '\0'; }

int dumpCCM(const char* fileName) {
    clearFileNotice();
    std::FILE* output = pc::beginReplacement(fileName);
    if (output != nullptr) std::setvbuf(output, dumpStreamBuffer, _IOFBF, sizeof dumpStreamBuffer);
    drawOpMessage("Leyendo EPROM y volcando a fichero", fileName);
    if (output == nullptr) {
        setNotice("No se pudo escribir", fileName);
        return -1;
    }

    int written = writeHeader(output);
    int error = 0;
    int dataLines = 0;
    for (int w = 0; w < WINDOW_COUNT && written; w++) {
        int start = 0x1000 * (w + 1);
        written = writeText(output, "\r\n;\r\n; Volcando direcciones %04X a %04X...\r\n;\r\n", start,
                            start + WINDOW_SIZE);
        for (int j = 0; j < WINDOW_SIZE / LINE_BYTES && written; j++) {
            int a = start + LINE_BYTES * j;
            sendReadEprom(a, LINE_BYTES);
            error = readBlock(epromBuffer, 0, TITLE_EEPROM_DATA);
            if (error == RESULT_BAD_TITLE || error < 0) break;
            // A short answer would leave bytes of the last one in the line.
            if (blockDataCount < LINE_BYTES) continue;
            const unsigned char* v = epromBuffer;
            written = writeText(output, "%06X: %02X %02X %02X %02X %02X %02X %02X %02X\r\n", a, v[0],
                                v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            if (written) {
                dataLines++;
                drawStar();
            }
        }
    }

    // A dump cut short by the module never takes the place of an earlier
    // backup: that one may be the only good copy there is.
    const int complete = dataLines == WINDOW_COUNT * WINDOW_SIZE / LINE_BYTES;
    if (written && !complete && pc::fileExists(fileName)) {
        pc::abandonReplacement(output);
        setNotice("Volcado incompleto, se conserva", fileName);
        return error;
    }
    if (!written) pc::abandonReplacement(output);
    if (!written || !pc::commitReplacement(output, fileName)) {
        setNotice("No se pudo escribir", fileName);
        return -1;
    }
    if (!complete) setNotice("Volcado incompleto en", fileName);
    return error;
}

int restoreCCM(const char* fileName) {
    clearFileNotice();
    std::FILE* input = std::fopen(fileName, "rb");
    if (input != nullptr)
        std::setvbuf(input, restoreStreamBuffer, _IOFBF, sizeof restoreStreamBuffer);
    drawOpMessage("Restaurando EPROM desde fichero", fileName);
    if (input == nullptr) {
        setNotice("No se pudo abrir", fileName);
        return -1;
    }

    int error = 0;
    while (readTextLine(input, restoreLine)) {
        unsigned a;
        if (parseBackupLine(restoreLine, &a, epromBuffer) != BACKUP_LINE_DATA) continue;
        for (int k = 0; k < LINE_BYTES; k++) {
            sendWriteEprom((a + k) & 0xFFFF, epromBuffer[k]);
            // Behind the line's values, which are still to be written.
            error = readBlock(epromBuffer + 10, 0, TITLE_WRITE_ANSWER);
            if (error < 0) break;
            drawStar();
        }
    }

    int readFailed = std::ferror(input);
    std::fclose(input);
    if (readFailed) {
        setNotice("No se pudo leer", fileName);
        return -1;
    }
    return error;
}

void resetBackupFiles() { clearFileNotice(); }
