// STUB: placeholder so the tree links; replaced by the real implementation.
#include "platform/machine.h"
#include "platform/pc.h"
namespace pc {
int getch() { throw KeyScriptExhausted{}; }
int kbhit() { return 0; }
void scriptKey(Micros, int) {}
void scriptText(Micros, const char*) {}
void scriptExtendedKey(Micros, int) {}
bool keyScriptEmpty() { return true; }
}
