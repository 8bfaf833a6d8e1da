/*
 * Puts platform and program state back to their start values, platform first.
 */
#include "host/virtual_machine.h"

#include "include/start_state.h"
#include "platform/machine.h"

namespace pc {

void startVirtualMachine() {
    resetPlatform();
    resetProgramState();
}

}  // namespace pc
