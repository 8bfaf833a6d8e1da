// State of the COM1 driver: the 50-byte receive ring that the receive
// interrupt fills and readByte empties, and the vectors found at open.
// Kept out of include/vantaro.h because `buffer` would shadow other
// modules' locals.
#pragma once

#include <atomic>

#include "platform/pc.h"

extern unsigned char buffer[50];
// Written only by PORT1INT, after the slot it announces (release).
extern std::atomic<int> bufferin;
// Written only by readByte, after the slot it frees has been read (release);
// PORT1INT reads it to leave unread bytes alone.
extern std::atomic<int> bufferout;
extern int portOpen;
extern pc::isr_t oldport1isr;
extern pc::isr_t old_break_handler;

void PORT1INT();
void break_handler();
