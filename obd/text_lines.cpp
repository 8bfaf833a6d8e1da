// Text-mode line reading for files written on DOS or by hand on any system:
// CR LF and LF alike, a Ctrl-Z as the end of the file, 254-character pieces.
#include "obd/text_lines.h"

namespace {

const int CTRL_Z = 0x1A;

}  // namespace

int readTextLine(std::FILE* input, char* line) {
    int n = 0;
    while (n < TEXT_LINE_CHARS) {
        int c = std::getc(input);
        if (c == EOF) break;
        if (c == CTRL_Z) {
            // Left in the stream so that every later read ends here too.
            std::ungetc(c, input);
            break;
        }
        if (c == '\r') continue;
        line[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[n] = '\0';
    return n;
}
