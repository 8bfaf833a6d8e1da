// The pieces of the real terminal on Linux beside the one file that speaks
// terminfo: the terminal's line settings and the keyboard's bytes.
#pragma once

#include <string>

#include "platform/event_clock.h"

namespace pc {

/* ---- platform/terminal_modes.cpp ---------------------------------------- */

// Keys one by one without echo, Ctrl-C and Ctrl-Z as signals, and no flow
// control: Ctrl-S and Ctrl-Q are keys, since a terminal stopped by Ctrl-S
// would hold up the screen. The settings found are kept and given back.
bool takeTerminalModes(std::string& error);
void giveTerminalModesBack();
// The program's settings again after a suspension.
void retakeTerminalModes();

/* ---- platform/terminal_wait.cpp ----------------------------------------- */

// The keyboard's bytes, without waiting: at most `size`, 0 when it has none.
int readKeyboardBytes(unsigned char* bytes, int size);

/* ---- platform/terminal_curses.cpp --------------------------------------- */

// When the bytes held (an Escape alone) become a key without more, or
// FOREVER.
Micros terminalKeyDeadline();

}  // namespace pc
