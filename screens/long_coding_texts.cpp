// The long coding texts: for each of 10 long coding bytes, nine rows of
// description (bits 0-7 and the byte's 0xFF state), filled from a texts file.
//
// File format, one entry a line: "B,R TEXT" with B the byte (0-9), R the row
// (0-8), one separator character, and the text to the end of the line. The
// stored text keeps its line end, as the file gave it. Read as DOS text mode
// reads: CR LF is a line end and Ctrl-Z ends the file. A file that is valid
// UTF-8 and holds non-ASCII characters is taken as UTF-8 and converted to
// code page 437 ('?' for what the code page lacks, a leading byte order mark
// dropped); any other file is taken as code page 437 bytes.
//
// Where it is stricter than a bare "%d,%d" scan: a line not of that shape
// (a blank line, numbers out of range or of more than one digit, no
// separator) is skipped; a text of more than 78 characters is cut to the
// row; a line of more than 254 characters is read in pieces, the first taken
// and the rest skipped. Nothing outside the addressed row is ever written.
#include <cstdio>
#include <cstring>

#include "include/vantaro.h"
#include "platform/cp437.h"

char texts0[10][9][80];
char texts1[10][9][80];

namespace {

const int ROW_SIZE = 80;
const int MAX_TEXT = ROW_SIZE - 2;  // room for the line end and the zero
const int CTRL_Z = 0x1A;

// Reader state for the file being loaded.
std::FILE* input;
bool utf8;
bool ended;      // Ctrl-Z or end of file seen
int pushedBack;  // a character read ahead, or -2

int rawByte() {
    if (ended) return EOF;
    const int c = std::getc(input);
    if (c == EOF || c == CTRL_Z) {
        ended = true;
        return EOF;
    }
    return c;
}

// Whole file valid UTF-8 with at least one non-ASCII character (to Ctrl-Z).
bool looksUtf8() {
    bool nonAscii = false;
    int c;
    while ((c = rawByte()) != EOF) {
        if (c < 0x80) continue;
        nonAscii = true;
        int more;
        unsigned long cp;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1; cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2; cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3; cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 0; k < more; k++) {
            const int d = rawByte();
            if (d == EOF || (d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return nonAscii;
}

// The next character as a code page 437 byte, or EOF.
int decodedChar() {
    const int c = rawByte();
    if (!utf8 || c == EOF || c < 0x80) return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    unsigned long cp = c & (0x3F >> more);
    while (more-- > 0) cp = (cp << 6) | (rawByte() & 0x3F);
    const int byte = pc::unicodeToCp437(static_cast<char32_t>(cp));
    return byte < 0 ? '?' : byte;
}

// Text mode: the CR of a CR LF pair is dropped.
int textChar() {
    if (pushedBack != -2) {
        const int c = pushedBack;
        pushedBack = -2;
        return c;
    }
    const int c = decodedChar();
    if (c != '\r') return c;
    const int next = decodedChar();
    if (next == '\n') return '\n';
    pushedBack = next;
    return c;
}

int peekChar() {
    if (pushedBack == -2) pushedBack = textChar();
    return pushedBack;
}

// As fgets: at most size - 1 characters, through the line end. Returns the
// number of characters read (0 at the end of the file).
int readLine(char* buffer, int size) {
    int n = 0;
    while (n < size - 1) {
        const int c = textChar();
        if (c == EOF) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return n;
}

bool isDigit(char c, char last) { return c >= '0' && c <= last; }

// "B,R" and a separator: exactly the shape that "%d,%d" reads as a byte 0-9
// and a row 0-8.
bool parseEntry(const char* buffer, int length, int* i, int* j) {
    if (length < 4 || !isDigit(buffer[0], '9') || buffer[1] != ',' || !isDigit(buffer[2], '8') ||
        buffer[3] == '\n' || isDigit(buffer[3], '9'))
        return false;
    return std::sscanf(buffer, "%d,%d", i, j) == 2 && *i >= 0 && *i <= 9 && *j >= 0 && *j <= 8;
}

}  // namespace

int loadLongCodingStrings(const char* fileName, char ptr[][9][80]) {
    char buffer[255];
    int i, j;

    input = std::fopen(fileName, "rb");
    if (input == nullptr) return 1;

    ended = false;
    utf8 = looksUtf8();
    std::rewind(input);
    ended = false;
    pushedBack = -2;
    if (utf8) {
        unsigned char mark[3];
        if (std::fread(mark, 1, 3, input) != 3 || std::memcmp(mark, "\xEF\xBB\xBF", 3) != 0)
            std::rewind(input);
    }

    bool atLineStart = true;
    int length;
    while ((length = readLine(buffer, sizeof buffer)) > 0) {
        const bool lineEnd = buffer[length - 1] == '\n';
        const bool startsLine = atLineStart;
        atLineStart = lineEnd;
        if (!startsLine) continue;  // the rest of an overlong line
        const bool continues = !lineEnd && peekChar() != EOF;
        if (!parseEntry(buffer, length, &i, &j)) continue;

        int textLength = length - 4 - (lineEnd ? 1 : 0);
        if (textLength > MAX_TEXT) textLength = MAX_TEXT;
        char* row = ptr[i][j];
        std::memset(row, 0, ROW_SIZE);
        std::memcpy(row, buffer + 4, textLength);
        if (lineEnd || continues) row[textLength] = '\n';
    }

    std::fclose(input);
    input = nullptr;
    return 0;
}
