#include "tools/vantaro_sim_usb.h"

#include <unistd.h>

#include <vector>

#include "common/number.h"

namespace simtool {

void AdapterOutput::setLatency(sim::Micros latency) {
    hold_ = latency > 0 ? std::make_unique<sim::UsbAdapterHold>(latency) : nullptr;
}

void AdapterOutput::send(std::uint8_t byte) {
    if (!hold_) {
        write(&byte, 1);
        return;
    }
    const bool wasHolding = hold_->holding();
    if (hold_->add(host_.now(), byte)) {
        flush();
        return;
    }
    if (!wasHolding) {
        // Only the packet due then is flushed: if a full packet went
        // meanwhile, this event finds nothing or a later packet not yet due.
        const sim::Micros due = hold_->dueAt();
        host_.at(due, [this, due] {
            if (hold_ && hold_->holding() && hold_->dueAt() == due) flush();
        });
    }
}

void AdapterOutput::flush() {
    std::vector<std::uint8_t> packet = hold_->take(host_.now());
    write(packet.data(), packet.size());
}

void AdapterOutput::write(const std::uint8_t* bytes, std::size_t count) {
    // A program that does not read fills the slave's input; the line then
    // loses the bytes, as a UART would overrun.
    if (count > 0 && ::write(fd_, bytes, count) < 0) {
    }
}

bool parseUsbLatency(const char* value, sim::Micros& latency) {
    long long ms = 0;
    if (!common::parseNumber(value, 1, 255, ms)) return false;
    latency = ms * 1000;
    return true;
}

}  // namespace simtool
