// The PC's 80x25 text screen as plain data: a cell is a code page 437 byte
// and an attribute (background * 16 + foreground, 128 blink), with a cursor
// and the attribute that output is drawn in. Output advances the cursor and
// wraps at column 80; writing into column 80 of row 25 scrolls the screen up
// at once, as the PC console does. The terminal backend only reads the grid.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/terminal.h"

namespace pc {

int directvideo;

namespace {

const unsigned char START_ATTRIBUTE = LIGHT_GREY_ON_BLACK;

ScreenGrid grid;
int curX = 1;
int curY = 1;
unsigned char attribute = START_ATTRIBUTE;
bool bellPending = false;
// Raised by every write that changes a cell; each row keeps the count of
// its own last change, so that a refresh looks only at the rows that moved.
unsigned long changes = 0;
unsigned long rowChanges[SCREEN_ROWS];

// Row y and column x 0-based.
void setCell(int y, int x, unsigned char ch) {
    Cell& c = grid[y][x];
    if (c.ch == ch && c.attr == attribute) return;
    c = Cell{ch, attribute};
    rowChanges[y] = ++changes;
}

void blankRow(int y) {
    for (int x = 0; x < SCREEN_COLUMNS; ++x) setCell(y - 1, x, ' ');
}

void scrollUp() {
    for (int y = 1; y < SCREEN_ROWS; ++y)
        for (int x = 0; x < SCREEN_COLUMNS; ++x) grid[y - 1][x] = grid[y][x];
    ++changes;
    for (unsigned long& r : rowChanges) r = changes;
    blankRow(SCREEN_ROWS);
}

void lineFeed() {
    if (curY < SCREEN_ROWS) {
        ++curY;
    } else {
        scrollUp();
    }
}

void drawGlyph(unsigned char ch) {
    setCell(curY - 1, curX - 1, ch);
    if (++curX > SCREEN_COLUMNS) {
        curX = 1;
        lineFeed();
    }
}

// The console's one output path: the four control characters act, every
// other byte is drawn.
void writeByte(unsigned char ch) {
    switch (ch) {
    case '\n': lineFeed(); break;
    case '\r': curX = 1; break;
    case '\a': bellPending = true; break;
    case '\b':
        if (curX > 1) --curX;
        break;
    default: drawGlyph(ch); break;
    }
}

bool onScreen(int x, int y) {
    return x >= 1 && x <= SCREEN_COLUMNS && y >= 1 && y <= SCREEN_ROWS;
}

struct StartState {
    StartState() { resetScreenModel(); }
} startState;

}  // namespace

void textattr(int attr) { attribute = static_cast<unsigned char>(attr); }

void clrscr() {
    for (int y = 1; y <= SCREEN_ROWS; ++y) blankRow(y);
    curX = 1;
    curY = 1;
}

void gotoxy(int x, int y) {
    if (!onScreen(x, y)) return;
    curX = x;
    curY = y;
}

void cputs(const char* text) {
    for (const char* p = text; *p; ++p) writeByte(static_cast<unsigned char>(*p));
}

void putch(int c) { writeByte(static_cast<unsigned char>(c)); }

int printf(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return n;
    if (n >= static_cast<int>(sizeof text)) n = sizeof text - 1;
    for (int i = 0; i < n; ++i) {
        // Text mode output: a new line is CR LF.
        if (text[i] == '\n') writeByte('\r');
        writeByte(static_cast<unsigned char>(text[i]));
    }
    return n;
}

const ScreenGrid& screenGrid() { return grid; }

unsigned long screenChanges() { return changes; }

unsigned long screenRowChanges(int y) { return rowChanges[y]; }

bool bellWaiting() { return bellPending; }

bool takeBell() {
    bool b = bellPending;
    bellPending = false;
    return b;
}

void resetScreenModel() {
    attribute = START_ATTRIBUTE;
    clrscr();
    bellPending = false;
    directvideo = 0;
}

Cell screenCell(int x, int y) {
    if (!onScreen(x, y)) return Cell{0, 0};
    return grid[y - 1][x - 1];
}

std::string screenRow(int y) {
    std::string row;
    if (y < 1 || y > SCREEN_ROWS) return row;
    for (const Cell& c : grid[y - 1]) row += static_cast<char>(c.ch);
    return row;
}

int cursorX() { return curX; }
int cursorY() { return curY; }
int currentAttribute() { return attribute; }

}  // namespace pc
