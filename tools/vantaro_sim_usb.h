// vantaro-sim as the far end of a USB serial adapter: what it sends the
// program held as the adapter would (--usb-latency), and the break-drawn
// address frame read from QEMU's trace of the FT232's SET_DATA requests
// (--set-data-trace), since the adapter's break never reaches the pty.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sim/break_frame.h"
#include "sim/line_host.h"
#include "sim/usb_adapter.h"

namespace simtool {

// Bytes towards the program, written to `fd` at once or as a USB adapter
// with the given latency timer would deliver them.
class AdapterOutput {
public:
    AdapterOutput(int fd, sim::LineHost& host) : fd_(fd), host_(host) {}
    void setLatency(sim::Micros latency);
    void send(std::uint8_t byte);

private:
    void flush();
    void write(const std::uint8_t* bytes, std::size_t count);

    int fd_;
    sim::LineHost& host_;
    std::unique_ptr<sim::UsbAdapterHold> hold_;
};

// Follows QEMU's trace (a FIFO or a growing file) and hands every address
// frame read from it to `deliver` at the frame's end, as a 5-baud byte.
class SetDataFollower {
public:
    SetDataFollower(sim::LineHost& host, std::function<void(std::uint8_t)> deliver)
        : host_(host), deliver_(std::move(deliver)) {}
    ~SetDataFollower();
    // false with the reason when `path` cannot be opened.
    bool open(const std::string& path, std::string& error);
    // The descriptor to poll for more lines; -1 once the writer has gone
    // or for a plain file, which is read again at every pass instead.
    int pollFd() const { return fifo_ ? fd_ : -1; }
    bool following() const { return fd_ >= 0; }
    // Reads what has come: for a FIFO when it polls readable, for a plain
    // file at every pass. A FIFO whose writer has gone is closed.
    void readMore();

private:
    void line(const std::string& text);

    sim::LineHost& host_;
    std::function<void(std::uint8_t)> deliver_;
    int fd_ = -1;
    bool fifo_ = false;
    std::string partial_;
    sim::Micros wallOffset_ = 0;  // wall clock minus the host's clock
    sim::BreakFrameReader reader_;
};

}  // namespace simtool
