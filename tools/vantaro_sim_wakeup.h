// How vantaro-sim sees a tester's 5-baud address frame (--wakeup-detect):
//
//   native         only as a byte at 5 baud on the pty (the program's own
//                  native wake-up); this one is always on
//   breaklog=FILE  also from the break edges that libvantaro-breaklog.so,
//                  preloaded into the tester, appends to FILE: the frame is
//                  read back from the edges' times (sim/break_frame.h)
//   qemu-trace=FILE  also from the break bit of the FT232 SET_DATA requests
//                  in QEMU's trace FILE (-msg timestamp=on -trace
//                  usb_serial_handle_control -D FILE): a guest's USB adapter
//                  under QEMU, whose break never reaches the pty
//   flush          also the first input flush after the tester opened the
//                  line, taken as the address frame ending at that moment
//
// A frame seen by other means than a byte reaches the module with
// frameFromProgram: the cable has nothing to echo.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "sim/line_host.h"

namespace simtool {

struct WakeupDetectOption {
    enum Kind { Native, BreakLog, QemuTrace, Flush } kind = Native;
    std::string file;  // the break log or QEMU's trace
};

// Parses the value of --wakeup-detect; false with a message for a bad one.
bool parseWakeupDetect(const std::string& value, WakeupDetectOption& option, std::string& error);

class WakeupDetect {
public:
    virtual ~WakeupDetect() = default;
    // A descriptor to poll for reading, or -1.
    virtual int fd() const { return -1; }
    // That descriptor is readable.
    virtual void readable() {}
    // What a read of the pty master gave, in place: returns how many of the
    // bytes are the tester's line data.
    virtual ssize_t fromMaster(unsigned char* /*chunk*/, ssize_t got) { return got; }
};

// The detector for `option` on the pty whose master is `master` and whose
// slave is `slave`; null with a message when it cannot be set up.
std::unique_ptr<WakeupDetect> makeWakeupDetect(const WakeupDetectOption& option,
                                               sim::LineHost& host, sim::LinePeer& peer,
                                               int master, const std::string& slave,
                                               std::string& error);

}  // namespace simtool
