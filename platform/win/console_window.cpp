// The real screen and keyboard on a Windows console: the cell model written
// with WriteConsoleOutputW (a console cell's attribute is the PC's, so the
// colours are the model's own), the keys read with ReadConsoleInputW and
// told as the PC's codes.
//
// The program draws on a screen buffer of its own, 80x25 with a window of
// the same size, made active at start; at exit the buffer the console had
// is made active again, with its size, window and contents as they were.
// The console has no blinking cells: a blinking cell is shown underlined
// (its attribute's blink bit would read as a light background).
#include <windows.h>

#include <cstdio>

#include "platform/attributes.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "platform/win/windows_errors.h"

namespace pc {
namespace {

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE original = INVALID_HANDLE_VALUE;  // the buffer the console showed
HANDLE screen = INVALID_HANDLE_VALUE;    // ours
DWORD savedInputMode = 0;
bool started = false;

Cell sent[SCREEN_ROWS][SCREEN_COLUMNS];
bool sentValid = false;
unsigned long sentChanges = 0;
long cellsSent = 0;

WORD consoleAttribute(unsigned char attr) {
    WORD a = attr & 0x7F;
    if (blinks(attr)) a |= COMMON_LVB_UNDERSCORE;
    return a;
}

void setSize(HANDLE buffer) {
    // The window must fit the buffer at every step: shrink it first.
    SMALL_RECT tiny{0, 0, 0, 0};
    SetConsoleWindowInfo(buffer, TRUE, &tiny);
    SetConsoleScreenBufferSize(buffer, COORD{SCREEN_COLUMNS, SCREEN_ROWS});
    SMALL_RECT window{0, 0, SCREEN_COLUMNS - 1, SCREEN_ROWS - 1};
    SetConsoleWindowInfo(buffer, TRUE, &window);
    CONSOLE_CURSOR_INFO hidden{1, FALSE};
    SetConsoleCursorInfo(buffer, &hidden);
}

// Extended keys by virtual key; F1 to F10 follow F1's scan code.
int scanOfVirtualKey(WORD vk) {
    switch (vk) {
    case VK_UP: return scan::UP;
    case VK_DOWN: return scan::DOWN;
    case VK_LEFT: return scan::LEFT;
    case VK_RIGHT: return scan::RIGHT;
    case VK_HOME: return scan::HOME;
    case VK_END: return scan::END;
    case VK_PRIOR: return scan::PAGE_UP;
    case VK_NEXT: return scan::PAGE_DOWN;
    case VK_INSERT: return scan::INSERT;
    case VK_DELETE: return scan::DEL;
    default:
        if (vk >= VK_F1 && vk <= VK_F10) return scan::F1 + (vk - VK_F1);
        return 0;
    }
}

// A key the console could not name (virtual key 0, as Home and End come
// from some terminals under Wine) by the scan code it carries.
int scanOfUnnamedKey(WORD scanCode) {
    switch (scanCode) {
    case scan::HOME:
    case scan::END:
    case scan::UP:
    case scan::DOWN:
    case scan::LEFT:
    case scan::RIGHT:
    case scan::PAGE_UP:
    case scan::PAGE_DOWN:
    case scan::INSERT:
    case scan::DEL: return scanCode;
    default: return 0;
    }
}

// One key press as the PC's code: None for what the PC keyboard does not
// have (a lone Shift, a key released).
TerminalKey decodeKey(const KEY_EVENT_RECORD& k, int& code) {
    if (!k.bKeyDown) return TerminalKey::None;
    const wchar_t ch = k.uChar.UnicodeChar;
    if (k.wVirtualKeyCode == VK_ESCAPE) {  // its character may come as 0
        code = keys::ESCAPE;
        return TerminalKey::Plain;
    }
    if (ch == 0) {
        code = k.wVirtualKeyCode ? scanOfVirtualKey(k.wVirtualKeyCode)
                                 : scanOfUnnamedKey(k.wVirtualScanCode);
        return code ? TerminalKey::Extended : TerminalKey::None;
    }
    switch (ch) {
    case L'\r': case L'\n': code = keys::ENTER; return TerminalKey::Plain;
    case 127: case 8: code = keys::BACKSPACE; return TerminalKey::Plain;
    default: break;
    }
    if (ch < 0x20) {
        code = ch;  // Tab, Ctrl keys as on the PC
        return TerminalKey::Plain;
    }
    const int b = unicodeToCp437(static_cast<char32_t>(ch));
    if (b <= 0) return TerminalKey::None;
    code = b;
    return TerminalKey::Plain;
}

}  // namespace

bool terminalStart(std::string& error) {
    if (started) return true;
    input = GetStdHandle(STD_INPUT_HANDLE);
    original = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(input, &savedInputMode) || !GetConsoleScreenBufferInfo(original, &info) ||
        !GetConsoleMode(original, &mode)) {
        error = "the screen and keyboard must be a console";
        return false;
    }
    screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        error = "cannot make a console screen buffer";
        return false;
    }
    setSize(screen);
    SetConsoleActiveScreenBuffer(screen);
    // Keys one at a time, unechoed; Ctrl-C stays a control event.
    SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
    FlushConsoleInputBuffer(input);
    started = true;
    sentValid = false;
    return true;
}

void terminalStop() {
    if (!started) return;
    started = false;
    SetConsoleMode(input, savedInputMode);
    SetConsoleActiveScreenBuffer(original);
    CloseHandle(screen);
    screen = INVALID_HANDLE_VALUE;
    std::fflush(stdout);
}

// A program on Windows is never suspended.
void terminalSuspend() {}

long terminalCellsSent() { return cellsSent; }

void terminalRefresh() {
    if (!started) return;
    const bool bell = takeBell();
    if (sentValid && screenChanges() == sentChanges) {
        if (bell) MessageBeep(MB_OK);
        return;
    }
    sentChanges = screenChanges();
    const ScreenGrid& grid = screenGrid();
    for (int y = 0; y < SCREEN_ROWS; ++y) {
        // The row's changed cells, from the first to the last, in one write.
        int first = SCREEN_COLUMNS, last = -1;
        for (int x = 0; x < SCREEN_COLUMNS; ++x) {
            const Cell& c = grid[y][x];
            if (sentValid && c.ch == sent[y][x].ch && c.attr == sent[y][x].attr) continue;
            if (first > x) first = x;
            last = x;
        }
        if (last < 0) continue;
        CHAR_INFO row[SCREEN_COLUMNS];
        for (int x = first; x <= last; ++x) {
            const Cell& c = grid[y][x];
            row[x - first].Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(c.ch));
            row[x - first].Attributes = consoleAttribute(c.attr);
            if (!sentValid || c.ch != sent[y][x].ch || c.attr != sent[y][x].attr) ++cellsSent;
            sent[y][x] = c;
        }
        SMALL_RECT area{static_cast<SHORT>(first), static_cast<SHORT>(y), static_cast<SHORT>(last),
                        static_cast<SHORT>(y)};
        WriteConsoleOutputW(screen, row, COORD{static_cast<SHORT>(last - first + 1), 1}, COORD{0, 0},
                            &area);
    }
    sentValid = true;
    if (bell) MessageBeep(MB_OK);
}

void terminalResized() {
    if (!started) return;
    setSize(screen);
    sentValid = false;
}

TerminalKey terminalReadKey(int& code) {
    if (!started) return TerminalKey::None;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0)
            return TerminalKey::None;
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) return TerminalKey::None;
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            terminalResized();
            continue;
        }
        if (record.EventType != KEY_EVENT) continue;
        const TerminalKey k = decodeKey(record.Event.KeyEvent, code);
        if (k != TerminalKey::None) return k;
    }
}

void terminalAwaitKey() {
    win::watchHandle(input, [] { return true; });
    eventClock().waitUntil(FOREVER, terminationDue);
    win::unwatchHandle(input);
}

}  // namespace pc
