// Text-mode line reading for files written on DOS or by hand on any system:
// CR LF, LF and a lone CR alike, a Ctrl-Z as the end of the file,
// 254-character pieces.
#include "obd/text_lines.h"

#include <cstring>

#include "platform/cp437.h"

namespace {

const int CTRL_Z = 0x1A;

// The next byte before any Ctrl-Z, or EOF. The Ctrl-Z is left in the stream
// so that every later read ends there too.
int textByte(std::FILE* input) {
    const int c = std::getc(input);
    if (c == CTRL_Z) {
        std::ungetc(c, input);
        return EOF;
    }
    return c;
}

// A character decoded from more than one byte: never a line end or a
// carriage return, whatever code page 437 byte it becomes (U+25D9 is 0x0A).
const int DECODED = 0x100;

// One UTF-8 character as a code page 437 byte (with DECODED), or EOF. A
// broken sequence counts as one '?' and leaves the byte that broke it for
// the next read.
int utf8Char(std::FILE* input) {
    const int lead = textByte(input);
    if (lead == EOF || lead < 0x80) return lead;
    unsigned char bytes[4] = {static_cast<unsigned char>(lead)};
    const int length = pc::utf8SequenceLength(bytes[0]);
    for (int k = 1; k < length; k++) {
        const int c = textByte(input);
        if (c == EOF || (c & 0xC0) != 0x80) {
            if (c != EOF) std::ungetc(c, input);
            return DECODED | '?';
        }
        bytes[k] = static_cast<unsigned char>(c);
    }
    return DECODED | (length == 0 ? '?' : pc::utf8ToCp437(bytes, length));
}

}  // namespace

int isUtf8Text(std::FILE* input) {
    int nonAscii = 0;
    int valid = 1;
    int c;
    while (valid && (c = textByte(input)) != EOF) {
        if (c < 0x80) continue;
        nonAscii = 1;
        unsigned char bytes[4] = {static_cast<unsigned char>(c)};
        const int length = pc::utf8SequenceLength(bytes[0]);
        for (int k = 1; k < length && valid; k++) {
            const int d = textByte(input);
            valid = d != EOF;
            bytes[k] = static_cast<unsigned char>(d);
        }
        valid = valid && pc::decodeUtf8(bytes, length) >= 0;
    }
    std::rewind(input);
    // The mark an editor puts first is no text, whatever the rest of the file
    // is: read as code page 437 it would spoil the first line.
    unsigned char mark[3];
    if (std::fread(mark, 1, 3, input) != 3 || std::memcmp(mark, "\xEF\xBB\xBF", 3) != 0)
        std::rewind(input);
    return valid && nonAscii;
}

int readTextLine(std::FILE* input, char* line, int utf8, CarriageReturns cr) {
    int n = 0;
    while (n < TEXT_LINE_CHARS) {
        const int c = utf8 ? utf8Char(input) : textByte(input);
        if (c == EOF) break;
        if (c == '\r') {
            if (cr == CR_ALWAYS_DROPPED) continue;
            // Dropped before a line feed (CR LF, CR CR LF); anywhere else it
            // is the line end of its own.
            const int next = textByte(input);
            if (next != EOF) std::ungetc(next, input);
            if (next == '\r' || next == '\n') continue;
            line[n++] = '\n';
            break;
        }
        line[n++] = static_cast<char>(c & 0xFF);
        if (c == '\n') break;
    }
    line[n] = '\0';
    return n;
}
