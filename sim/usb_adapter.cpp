#include "sim/usb_adapter.h"

namespace sim {

Micros UsbAdapterHold::nextTick(Micros t) const {
    if (latency_ <= 0) return t;
    Micros steps = (t - lastPacket_ + latency_ - 1) / latency_;
    if (steps < 1) steps = 1;
    return lastPacket_ + steps * latency_;
}

bool UsbAdapterHold::add(Micros now, std::uint8_t byte) {
    if (held_.empty()) due_ = nextTick(now);
    held_.push_back(byte);
    return static_cast<int>(held_.size()) >= PACKET_BYTES;
}

std::vector<std::uint8_t> UsbAdapterHold::take(Micros now) {
    std::vector<std::uint8_t> packet;
    packet.swap(held_);
    // A full packet restarts the timer; one that the timer sent keeps the
    // grid, which idle status packets would have kept going anyway.
    lastPacket_ = static_cast<int>(packet.size()) >= PACKET_BYTES ? now : due_;
    return packet;
}

}  // namespace sim
