// What vantaro-sim reads from QEMU when a guest's serial drivers face it:
// the rate QEMU passes to the pty, and the FT232's SET_DATA requests in
// QEMU's trace, which carry the break bit that never reaches the pty.
#pragma once

#include <string>

#include "sim/line_host.h"

namespace sim {

// The rate that a byte read from a pty went at. QEMU passes its guest's
// line settings to the pty rounded to a standard rate, so the guest's
// 5 baud shows as 50: a rate far below 300 baud is the 5-baud frame.
long wireRate(long ptyRate);

// One line of QEMU's trace (-msg timestamp=on -trace usb_serial_handle_control):
//   PID@SEC.USEC:usb_serial_handle_control dev B:A got control 0x4004, value 0x4008
// True for an FT232 SET_DATA request, with the wall-clock time of the line
// in microseconds and its break bit.
bool parseSetData(const std::string& line, Micros& wallMicros, bool& breakOn);

}  // namespace sim
