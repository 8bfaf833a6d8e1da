// STUB: placeholder so the tree links; replaced by the real implementation.
#include "platform/machine.h"
namespace pc {
void requestTermination(int) {}
bool terminationRequested() { return false; }
void onTermination(void (*)()) {}
}
