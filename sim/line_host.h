// What a simulated far end of the K-line needs from whoever runs it: a clock
// with scheduled events, and a way to put a byte on the line towards COM1.
// In process it is the event clock and the stand-in UART; in vantaro-sim it
// is a real clock and a pseudo-terminal master.
#pragma once

#include <cstdint>
#include <functional>

#include "common/byte_time.h"
#include "common/time_units.h"

namespace sim {

using common::Micros;

class LineHost {
public:
    virtual ~LineHost() = default;
    virtual Micros now() = 0;
    virtual void at(Micros t, std::function<void()> fn) = 0;
    // A byte has completed on the wire towards COM1's receiver, now.
    virtual void toProgram(std::uint8_t byte) = 0;
};

// The far end: cable and module together.
class LinePeer {
public:
    virtual ~LinePeer() = default;
    // A byte sent by COM1 has completed on the wire, now, at `baud`.
    virtual void fromProgram(std::uint8_t byte, long baud) = 0;
    // The program drew a 5-baud address frame on the line by other means
    // than sending a byte (break on and off, seen in a break log), and it
    // has completed now: `byte` as the frame reads. The cable has no byte to
    // echo. A far end that knows no such frames ignores it.
    virtual void frameFromProgram(std::uint8_t /*byte*/) {}
};

// The rate of an address frame, and the speeds below which a byte counts as one.
const long WAKEUP_BAUD = 5;
const long WAKEUP_BAUD_LIMIT = 300;

using common::byteTime;

}  // namespace sim
