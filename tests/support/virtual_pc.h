// A virtual PC for tests: the virtual clock, the cell model, scripted keys,
// and COM1 wired to a simulated line whose far end is the module model, the
// bare cable, or a peer of the test's own. Everything runs in the test's
// thread; time moves only while the program (or the test) waits.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/com1_simulated_line.h"
#include "platform/event_clock.h"
#include "sim/kline_module.h"

namespace testpc {

constexpr pc::Micros ms(long long n) { return n * 1000; }

// The cable alone: hands every byte back to COM1 (unless echo is off) and
// then passes it to onByte, which may answer through host.
class CablePeer final : public sim::LinePeer {
public:
    void fromProgram(std::uint8_t byte, long baud) override;
    bool echo = true;
    std::function<void(std::uint8_t byte, long baud)> onByte;
    sim::LineHost* host = nullptr;
};

struct CableOnly {};

class WiredLine;

class VirtualPc {
public:
    // COM1 wired to the module model.
    explicit VirtualPc(const sim::Config& config = sim::Config());
    // COM1 wired to the bare cable (cable()).
    explicit VirtualPc(CableOnly);
    // COM1 wired to a peer of the test's own.
    explicit VirtualPc(std::unique_ptr<sim::LinePeer> peer);
    // COM1 is left with no backend, unless another line was wired in since
    // (another virtual PC, or a new virtual machine's start, drops this one's).
    ~VirtualPc();
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;

    pc::SimulatedLine& line() { return wiredLine(); }
    sim::LineHost& host() { return wiredLine().host(); }
    // The module model; fails the test when another far end is wired in.
    sim::Module& module();
    CablePeer& cable();

    // What COM1 put on the line (t: when each byte completed).
    const std::vector<pc::SimulatedLine::Sent>& sent() const { return wiredLine().sent(); }
    // What the far end put on the line towards COM1 while the port was open.
    const std::vector<pc::SimulatedLine::Sent>& received() const { return wiredLine().received(); }
    // Just the bytes, optionally only those sent at `baud`.
    std::vector<unsigned char> sentBytes(long baud = 0) const;
    // When sent()[i] started on the wire.
    pc::Micros sentStart(std::size_t i) const;

    // A module of another configuration behind COM1 from now on, the clock
    // and the program's state going on (two connections in a row).
    void wireModule(const sim::Config& config);

    pc::Micros now() const;
    // Lets the line and the far end run until t, as a wait of the program would.
    void runUntil(pc::Micros t);
    // The far end puts these bytes on the line towards COM1 at t.
    void deliverAt(pc::Micros t, std::initializer_list<unsigned char> bytes);
    void deliverAt(pc::Micros t, const std::vector<unsigned char>& bytes);

private:
    friend class WiredLine;
    void wire(std::unique_ptr<pc::SimulatedLine> line);
    pc::SimulatedLine& wiredLine() const;
    // Owned by the COM1 stand-in; null once COM1 has dropped it.
    pc::SimulatedLine* line_ = nullptr;
    WiredLine* wired_ = nullptr;
    CablePeer* cable_ = nullptr;
};

// The first microsecond at which readByte, called at `call`, gives up:
// 91 ticks after the tick the call began in.
pc::Micros readLimitFrom(pc::Micros call);

}  // namespace testpc
