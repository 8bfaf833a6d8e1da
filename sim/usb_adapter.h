// How a USB serial adapter hands received bytes to its host. The chip
// collects what its UART receives and sends a USB packet when the packet is
// full (62 data bytes on an FT232R) or when its latency timer runs out; the
// timer restarts with every packet, and an idle chip sends an empty status
// packet each time it runs out, so deliveries fall on a grid of latency
// steps since the last full packet. Every echo and every complement the
// program waits for can thus come up to one latency late.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/line_host.h"

namespace sim {

class UsbAdapterHold {
public:
    static const int PACKET_BYTES = 62;

    explicit UsbAdapterHold(Micros latency) : latency_(latency) {}

    // A byte completed at the adapter's UART at `now`. Returns true when it
    // filled the packet: then take() it at once.
    bool add(Micros now, std::uint8_t byte);
    // When the held bytes go to the host; only meaningful while holding.
    Micros dueAt() const { return due_; }
    bool holding() const { return !held_.empty(); }
    // The bytes of the packet sent at `now`; the timer restarts.
    std::vector<std::uint8_t> take(Micros now);

private:
    Micros nextTick(Micros t) const;

    Micros latency_;
    Micros lastPacket_ = 0;
    Micros due_ = 0;
    std::vector<std::uint8_t> held_;
};

}  // namespace sim
