// The real screen and keyboard through ncursesw: the only file that includes
// the curses header, whose getch/clear/timeout macros would clash with the
// program's names.
//
// The 80x25 grid is mirrored centred in the terminal. What was last sent is
// remembered cell by cell, so a refresh sends only cells that changed; a
// resize or a screen too small forgets it. Colours: with 256 colours the VGA
// palette (brown as brown), with 16 the terminal's own bright colours, with
// 8 bright foregrounds as bold; without colours (or with NO_COLOR set) the
// monochrome look of platform/monochrome_look.cpp. Outside a UTF-8 locale,
// ASCII stand-ins. A terminal that cannot place the cursor is refused.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/attributes.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/monochrome_look.h"
#include "platform/terminal.h"
#include "platform/typed_character.h"

namespace pc {
namespace {

SCREEN* screen = nullptr;
bool unicode = false;
int colourMode = 0;  // 0 none, 8, 16 or 256

// What the terminal shows, and whether it can be trusted; the model's
// change count it was taken at.
Cell sent[SCREEN_ROWS][SCREEN_COLUMNS];
bool sentValid = false;
unsigned long sentChanges = 0;
long cellsSent = 0;
long resizesTaken = 0;
bool tooSmall = false;
int originX = 0;
int originY = 0;
int placedColumns = 0;
int placedLines = 0;

// PC colour number to the ANSI colour of the same hue.
const short ANSI_OF_PC[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// The VGA text palette in the xterm 256-colour cube and grey ramp.
const short XTERM_OF_PC[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                               240, 63, 83, 87, 203, 207, 227, 231};

short terminalColour(int pc) {
    switch (colourMode) {
    case 256: return XTERM_OF_PC[pc];
    case 16: return static_cast<short>(ANSI_OF_PC[pc & 7] + (pc & 8));
    default: return ANSI_OF_PC[pc & 7];
    }
}

// Pair of a foreground and background; light grey on black, the PC's
// usual look, is pair 0 so that 8 background by 8 foreground colours fit a
// terminal with 64 pairs.
short pairOf(int fg, int bg, int foregrounds) {
    return static_cast<short>((bg * foregrounds + fg) ^ 7);
}

// NO_COLOR set to anything but the empty text asks for no colours.
bool coloursRefused() {
    const char* noColor = std::getenv("NO_COLOR");
    return noColor && *noColor;
}

void setUpColours() {
    colourMode = 0;
    if (coloursRefused() || !has_colors() || start_color() == ERR) return;
    if (COLORS >= 256 && COLOR_PAIRS >= 128) colourMode = 256;
    else if (COLORS >= 16 && COLOR_PAIRS >= 128) colourMode = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64) colourMode = 8;
    else return;
    const int foregrounds = colourMode == 8 ? 8 : 16;
    assume_default_colors(terminalColour(7), terminalColour(0));
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < foregrounds; ++fg) {
            const short pair = pairOf(fg, bg, foregrounds);
            if (pair != 0) init_pair(pair, terminalColour(fg), terminalColour(bg));
        }
}

// Curses attributes and colour pair of a PC attribute.
void cursesLook(unsigned char attr, attr_t& look, short& pair) {
    const int fg = foregroundOf(attr);
    const int bg = backgroundOf(attr);
    look = blinks(attr) ? A_BLINK : A_NORMAL;
    pair = 0;
    switch (colourMode) {
    case 256:
    case 16: pair = pairOf(fg, bg, 16); break;
    case 8:
        pair = pairOf(fg & 7, bg, 8);
        if (fg & 8) look |= A_BOLD;
        break;
    default: {
        const unsigned style = monochromeStyle(attr);
        look = A_NORMAL;
        if (style & MONO_BOLD) look |= A_BOLD;
        if (style & MONO_DIM) look |= A_DIM;
        if (style & MONO_UNDERLINE) look |= A_UNDERLINE;
        if (style & MONO_REVERSE) look |= A_REVERSE;
        if (style & MONO_BLINK) look |= A_BLINK;
        break;
    }
    }
}

void drawCell(int x, int y, const Cell& c) {
    attr_t look;
    short pair;
    cursesLook(c.attr, look, pair);
    wchar_t text[2] = {0, 0};
    if (unicode) {
        text[0] = static_cast<wchar_t>(cp437ToUnicode(c.ch));
    } else {
        text[0] = static_cast<wchar_t>(static_cast<unsigned char>(cp437ToAscii(c.ch)));
    }
    cchar_t cc;
    setcchar(&cc, text, look, pair, nullptr);
    // The bottom right cell may report ERR (the cursor cannot move past it)
    // and still be drawn.
    mvwadd_wch(stdscr, originY + y, originX + x, &cc);
}

void placeScreen() {
    placedColumns = COLS;
    placedLines = LINES;
    tooSmall = COLS < SCREEN_COLUMNS || LINES < SCREEN_ROWS;
    originX = tooSmall ? 0 : (COLS - SCREEN_COLUMNS) / 2;
    originY = tooSmall ? 0 : (LINES - SCREEN_ROWS) / 2;
    sentValid = false;
}

void showTooSmall() {
    werase(stdscr);
    char text[80];
    std::snprintf(text, sizeof text, "Agrande el terminal a 80x25 (ahora %dx%d)", COLS, LINES);
    attrset(A_NORMAL);
    mvaddnstr(0, 0, text, COLS > 0 ? COLS : 0);
    wnoutrefresh(stdscr);
    doupdate();
}

// A terminal without cursor addressing (TERM=dumb, a printing terminal)
// would show nothing of the screen while the program runs. Asked of the
// terminal description alone, before anything is sent.
bool canPlaceCursor(std::string& error) {
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        error = "TERM is not set; a full-screen terminal is needed";
        return false;
    }
    int status = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK)
        return true;  // an unknown type: newterm says so
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const bool addressable = cup && cup != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    set_curterm(saved);
    if (!addressable)
        error = std::string("terminal type '") + term +
                "' cannot place the cursor; a full-screen terminal is needed";
    return addressable;
}

// Ctrl-S and Ctrl-Q are keys to the program, not the terminal's flow
// control: a terminal stopped by Ctrl-S would hold the program in write()
// while the module waits for its next byte. endwin() gives the settings
// found at the start back, flow control with them.
void stopFlowControl() {
    termios modes;
    if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXANY);
    if (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

}  // namespace

bool terminalStart(std::string& error) {
    if (screen) return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "the screen and keyboard must be a terminal";
        return false;
    }
    if (!canPlaceCursor(error)) return false;
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    unicode = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
        const char* term = std::getenv("TERM");
        error = std::string("cannot use the terminal type '") + (term ? term : "") + "'";
        return false;
    }
    set_term(screen);
    // Escape must reach the program at once: wait only for the rest of a
    // key sequence the terminal sends in one go.
    set_escdelay(10);
    cbreak();  // not raw: Ctrl-C stays SIGINT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // An update is always sent whole: no look at the keyboard in every one.
    typeahead(-1);
    stopFlowControl();
    curs_set(0);
    setUpColours();
    placeScreen();
    return true;
}

void terminalStop() {
    if (!screen) return;
    curs_set(1);
    endwin();
    delscreen(screen);
    screen = nullptr;
    std::fflush(stdout);
}

void terminalSuspend() {
    if (!screen) return;
    endwin();
    std::fflush(stdout);
}


long terminalCellsSent() { return cellsSent; }
long terminalResizesTaken() { return resizesTaken; }

void terminalRefresh() {
    if (!screen) return;
    if (tooSmall) {
        if (!sentValid) {
            showTooSmall();
            sentValid = true;
        }
        takeBell();
        return;
    }
    if (sentValid && screenChanges() == sentChanges) {
        if (takeBell()) beep();
        return;
    }
    if (!sentValid) {
        attrset(A_NORMAL);
        werase(stdscr);
    }
    sentChanges = screenChanges();
    const ScreenGrid& grid = screenGrid();
    bool changed = !sentValid;
    for (int y = 0; y < SCREEN_ROWS; ++y)
        for (int x = 0; x < SCREEN_COLUMNS; ++x) {
            const Cell& c = grid[y][x];
            if (sentValid && c.ch == sent[y][x].ch && c.attr == sent[y][x].attr) continue;
            drawCell(x, y, c);
            sent[y][x] = c;
            ++cellsSent;
            changed = true;
        }
    sentValid = true;
    if (takeBell()) beep();
    if (changed) {
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void terminalResized() {
    if (!screen) return;
    ++resizesTaken;
    winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    placeScreen();
}

TerminalKey terminalReadKey(int& code) {
    if (!screen) return TerminalKey::None;
    for (;;) {
        wint_t ch = 0;
        int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) return TerminalKey::None;
        if (kind == KEY_CODE_YES) {
            switch (ch) {
            case KEY_RESIZE:
                // Curses has taken the new size already; our own resizeterm
                // queues one of these too, for a size already placed.
                if (COLS != placedColumns || LINES != placedLines) placeScreen();
                continue;
            case KEY_ENTER: code = keys::ENTER; return TerminalKey::Plain;
            case KEY_BACKSPACE: code = keys::BACKSPACE; return TerminalKey::Plain;
            case KEY_UP: code = scan::UP; return TerminalKey::Extended;
            case KEY_DOWN: code = scan::DOWN; return TerminalKey::Extended;
            case KEY_LEFT: code = scan::LEFT; return TerminalKey::Extended;
            case KEY_RIGHT: code = scan::RIGHT; return TerminalKey::Extended;
            case KEY_HOME: case KEY_A1: code = scan::HOME; return TerminalKey::Extended;
            case KEY_END: case KEY_C1: code = scan::END; return TerminalKey::Extended;
            case KEY_PPAGE: case KEY_A3: code = scan::PAGE_UP; return TerminalKey::Extended;
            case KEY_NPAGE: case KEY_C3: code = scan::PAGE_DOWN; return TerminalKey::Extended;
            case KEY_IC: code = scan::INSERT; return TerminalKey::Extended;
            case KEY_DC: code = scan::DEL; return TerminalKey::Extended;
            default:
                if (ch >= KEY_F(1) && ch <= KEY_F(10)) {
                    code = scan::F1 + static_cast<int>(ch - KEY_F(1));
                    return TerminalKey::Extended;
                }
                continue;  // a key the PC keyboard does not have
            }
        }
        const int typed = typedCharacterCode(static_cast<char32_t>(ch));
        if (typed >= 0) {
            code = typed;
            return TerminalKey::Plain;
        }
    }
}

}  // namespace pc

// Under the leak checker of a sanitizer build: ncurses keeps the screen it
// was preparing when newterm() refuses a terminal type, and the program
// exits right after saying so. Nothing calls this otherwise.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
