// The virtual machine: the program on the virtual PC, for tests, the fault
// matrix and the benchmarks.
#pragma once

namespace pc {

// Starts the virtual machine from the start state of a fresh process: every
// static of the program and of the platform put back, then the virtual
// clock at 0, the cell model alone, an empty key script and no COM1.
void startVirtualMachine();

}  // namespace pc
