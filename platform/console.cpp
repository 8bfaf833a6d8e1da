// STUB: placeholder so the tree links; replaced by the real implementation.
#include "platform/machine.h"
#include "platform/terminal.h"
namespace pc {
void atWaitingPoint() {}
void startVirtualMachine() {
    useVirtualClock();
    resetScreenModel();
}
bool startRealMachine() { return true; }
void stopRealMachine() {}
}
