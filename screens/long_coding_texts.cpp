// The long coding texts: for each of 10 long coding bytes, nine rows of
// description (bits 0-7 and the byte's 0xFF state), filled from a texts file.
//
// File format, one entry a line: "B,R TEXT" with B the byte (0-9), R the row
// (0-8), one separator character, and the text to the end of the line. The
// stored text keeps its line end, as the file gave it. Read through the
// program's text line reader (obd/text_lines.h): a carriage return before
// a line feed dropped, any other one a line end, Ctrl-Z ends the file, a
// leading byte order mark dropped. A file that is valid UTF-8 and holds
// non-ASCII characters is taken as UTF-8 and converted to code page 437
// ('?' for what the code page lacks); any other file is taken as code page
// 437 bytes.
//
// Where it is stricter than a bare "%d,%d" scan: a line not of that shape
// (a blank line, numbers out of range or of more than one digit, no
// separator) is skipped; a text of more than 78 characters is cut to the
// row; a line of more than 254 characters is read in pieces, the first taken
// and the rest skipped. Nothing outside the addressed row is ever written.
// A name that is no regular file (a FIFO, a device) counts as no file.
#include <cstdio>
#include <cstring>

#include "include/vantaro.h"
#include "obd/text_lines.h"
#include "platform/pc.h"

char texts0[10][9][80];
char texts1[10][9][80];

namespace {

const int ROW_SIZE = 80;
const int MAX_TEXT = ROW_SIZE - 2;  // room for the line end and the zero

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
    char buffer[TEXT_LINE_CHARS + 1];
    int i, j;

    std::FILE* input = pc::openRegularFile(fileName);
    if (input == nullptr) return 1;
    const int utf8 = isUtf8Text(input);

    bool atLineStart = true;
    char* cutEnd = nullptr;  // where an overlong line's row ends, while its rest is read
    int length;
    while ((length = readTextLine(input, buffer, utf8)) > 0) {
        const bool lineEnd = buffer[length - 1] == '\n';
        const bool startsLine = atLineStart;
        atLineStart = lineEnd;
        if (!startsLine) {
            // The rest of an overlong line: its row ends as the line does.
            if (cutEnd) *cutEnd = '\n';
            cutEnd = nullptr;
            continue;
        }
        if (!parseEntry(buffer, length, &i, &j)) continue;

        int textLength = length - 4 - (lineEnd ? 1 : 0);
        if (textLength > MAX_TEXT) textLength = MAX_TEXT;
        char* row = ptr[i][j];
        std::memset(row, 0, ROW_SIZE);
        std::memcpy(row, buffer + 4, textLength);
        if (lineEnd) row[textLength] = '\n';
        else cutEnd = row + textLength;
    }

    std::fclose(input);
    return 0;
}
