// The cell model as readable text, for golden screen files and failure
// messages: the 25 rows as the terminal would show their characters, then
// the same 25 rows with one letter per cell for its attribute, the legend
// of the letters (a for the lowest attribute on the screen, then upwards)
// and the cursor. A changed cell shows in its row of either half.
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace pc {
namespace {

const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

const char* const COLOURS[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white",
};

std::string rowLabel(int y, char mark) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d%c", y, mark);
    return label;
}

}  // namespace

std::string screenDump() {
    bool used[256] = {};
    for (int y = 1; y <= SCREEN_ROWS; ++y)
        for (int x = 1; x <= SCREEN_COLUMNS; ++x) used[screenCell(x, y).attr] = true;
    char letter[256] = {};
    int letters = 0;
    for (int a = 0; a < 256; ++a)
        if (used[a]) letter[a] = letters < int(sizeof LETTERS) - 1 ? LETTERS[letters++] : '?';

    std::string dump = "text\n";
    for (int y = 1; y <= SCREEN_ROWS; ++y) {
        dump += rowLabel(y, '|');
        for (int x = 1; x <= SCREEN_COLUMNS; ++x) {
            char utf8[5] = {};
            encodeUtf8(cp437ToUnicode(screenCell(x, y).ch), utf8);
            dump += utf8;
        }
        dump += "|\n";
    }
    dump += "attributes\n";
    for (int y = 1; y <= SCREEN_ROWS; ++y) {
        dump += rowLabel(y, '|');
        for (int x = 1; x <= SCREEN_COLUMNS; ++x) dump += letter[screenCell(x, y).attr];
        dump += "|\n";
    }
    for (int a = 0; a < 256; ++a) {
        if (!used[a]) continue;
        char line[80];
        std::snprintf(line, sizeof line, "%c %02X %s%s on %s\n", letter[a], a,
                      a & 0x80 ? "blinking " : "", COLOURS[a & 0x0F], COLOURS[(a >> 4) & 0x07]);
        dump += line;
    }
    char line[48];
    std::snprintf(line, sizeof line, "cursor %d,%d, drawing in %02X\n", cursorX(), cursorY(),
                  currentAttribute());
    return dump + line;
}

}  // namespace pc
