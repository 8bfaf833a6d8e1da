// The 5-baud address frame as a program draws it with break on a USB
// serial adapter: the line low (break on) for a 0 bit and the start bit,
// high for a 1 bit and the stop bit, 200 ms a bit. Under QEMU the adapter's
// break never reaches the host's end of the line, but QEMU's trace of the
// FT232's SET_DATA requests carries the break bit and the time of every
// change, and the frame is read back from those.
#pragma once

#include <string>
#include <vector>

#include "sim/line_host.h"

namespace sim {

const Micros FRAME_BIT_TIME = 200000;  // one bit at 5 baud
const Micros FRAME_TIME = 10 * FRAME_BIT_TIME;

class BreakFrameReader {
public:
    // The break bit was set to `on` at `t` (calls in time order). Returns
    // the end of the frame that this call starts, or -1 when it starts none.
    Micros edge(Micros t, bool on);
    // At the end of a frame: its byte, or -1 when the frame is not a byte
    // (the stop bit low). The reader is then idle again.
    int decode();
    bool inFrame() const { return !edges_.empty(); }

private:
    struct Edge {
        Micros t;
        bool on;
    };
    bool lowAt(Micros t) const;
    std::vector<Edge> edges_;
};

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
