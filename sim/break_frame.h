// The 5-baud address frame read back from the line's break edges, for a
// tester that draws the frame with break on and off instead of sending a
// byte at 5 baud: break on is the line low (a 0 bit), break off the line
// high. The frame is ten bits of 200 ms: a low start bit, eight data bits
// least significant first, a high stop bit. The first break-on edge while
// the line is idle starts a frame; each bit is read at its middle, so edges
// may come up to 100 ms early or late.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/line_host.h"

namespace sim {

const Micros FRAME_BIT_TIME = 200000;
const int FRAME_BITS = 10;
const Micros FRAME_TIME = FRAME_BIT_TIME * FRAME_BITS;

struct DecodedFrame {
    Micros start;       // the start bit's break-on edge
    std::uint8_t byte;  // the data bits as they read
    bool framed;        // start bit low and stop bit high at their middles
};

class BreakFrameDecoder {
public:
    // One line change at `t`; edges come in time order, and one that
    // changes nothing (break off while off) is allowed.
    void edge(Micros t, bool breakOn);
    // When the frame under way has completed (its stop bit's end), or
    // nothing while the line is idle.
    std::optional<Micros> due() const;
    // The frame under way, once `now` has reached its end; it is then done
    // with, and the next break-on edge starts another.
    std::optional<DecodedFrame> take(Micros now);

private:
    bool lowAt(Micros t) const;

    struct Edge {
        Micros t;
        bool breakOn;
    };
    std::vector<Edge> edges_;  // from the frame's start bit on
    std::optional<Micros> start_;
    bool low_ = false;         // the line's level after the last edge
};

}  // namespace sim
