// vantaro-sim as the far end of a USB serial adapter (--usb-latency MS):
// what it sends the program is held as the adapter would hold it, until its
// latency timer runs out or a packet is full (sim/usb_adapter.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sim/line_host.h"
#include "sim/usb_adapter.h"

namespace simtool {

// Bytes towards the program, written to `fd` at once or as a USB adapter
// with the given latency timer would deliver them.
class AdapterOutput {
public:
    AdapterOutput(int fd, sim::LineHost& host) : fd_(fd), host_(host) {}
    // 0: no adapter, every byte is written as it completes.
    void setLatency(sim::Micros latency);
    void send(std::uint8_t byte);

private:
    void flush();
    void write(const std::uint8_t* bytes, std::size_t count);

    int fd_;
    sim::LineHost& host_;
    std::unique_ptr<sim::UsbAdapterHold> hold_;
};

// Parses the value of --usb-latency: milliseconds from 1 to 255, as an
// FT232's latency timer takes them; false for anything else.
bool parseUsbLatency(const char* value, sim::Micros& latency);

}  // namespace simtool
