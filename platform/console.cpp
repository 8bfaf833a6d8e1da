// STUB: placeholder so the tree links; replaced by the real implementation.
#include <string>
#include "platform/machine.h"
#include "platform/pc.h"
namespace pc {
int directvideo;
void textattr(int) {}
void clrscr() {}
void gotoxy(int, int) {}
void cputs(const char*) {}
void putch(int) {}
int printf(const char*, ...) { return 0; }
Cell screenCell(int, int) { return Cell{' ', 7}; }
std::string screenRow(int) { return std::string(80, ' '); }
std::string screenDump() { return {}; }
int cursorX() { return 1; }
int cursorY() { return 1; }
int currentAttribute() { return 7; }
void atWaitingPoint() {}
void startVirtualMachine() { useVirtualClock(); }
bool startRealMachine() { return true; }
void stopRealMachine() {}
}
