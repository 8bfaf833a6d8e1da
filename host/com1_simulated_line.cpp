// COM1 wired in process to a simulated far end (the cable and module model,
// or a test's own peer). A byte the program writes starts when the line is
// free, takes 10 bits at the port's rate and reaches the peer when it
// completes; the peer's bytes go into the UART's receive FIFO as they
// complete. A closed port receives nothing and sends nothing.
//
// The peer runs in the clock's events, which run inside the program's own
// waits, virtual or real. Events carry the line's guard: a line that has
// been dropped lets them fall away.
#include "host/com1_simulated_line.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/event_guard.h"
#include "platform/event_clock.h"
#include "platform/machine.h"

namespace pc {

struct SimulatedLine::Impl {
    // What the far end sees of us.
    class Host final : public sim::LineHost {
    public:
        explicit Host(Impl& line) : line_(line) {}
        sim::Micros now() override { return eventClock().now(); }
        void at(sim::Micros t, std::function<void()> fn) override;
        void toProgram(std::uint8_t byte) override;

    private:
        Impl& line_;
    };

    Impl() : host(*this) {}
    Host host;
    std::unique_ptr<sim::Module> module;
    std::unique_ptr<sim::LinePeer> ownPeer;
    sim::LinePeer* peer = nullptr;

    bool open = false;
    long baud = 0;
    Micros lineFreeAt = 0;  // end of the last byte put on the line
    std::vector<Sent> sent;
    std::vector<Sent> received;
    common::EventGuard events;  // the line's and its far end's, on the clock
};

void SimulatedLine::Impl::Host::at(sim::Micros t, std::function<void()> fn) {
    eventClock().at(t, line_.events.guard(std::move(fn)));
}

void SimulatedLine::Impl::Host::toProgram(std::uint8_t byte) {
    if (!line_.open) return;
    line_.received.push_back(Sent{eventClock().now(), byte, line_.baud});
    unsigned char b = byte;
    com1Received(&b, 1);
}

SimulatedLine::SimulatedLine(const sim::Config& config) : impl_(new Impl) {
    impl_->module = std::make_unique<sim::Module>(config, impl_->host);
    impl_->peer = impl_->module.get();
}

SimulatedLine::SimulatedLine(std::unique_ptr<sim::LinePeer> peer) : impl_(new Impl) {
    impl_->ownPeer = std::move(peer);
    impl_->peer = impl_->ownPeer.get();
}

SimulatedLine::~SimulatedLine() = default;

bool SimulatedLine::open(long baud, std::string& error) {
    if (impl_->open) {
        error = "already open";
        return false;
    }
    impl_->open = true;
    impl_->baud = baud;
    return true;
}

void SimulatedLine::setSpeed(long baud) { impl_->baud = baud; }

void SimulatedLine::write(unsigned char byte) {
    Impl& line = *impl_;
    if (!line.open) return;
    const long baud = line.baud;
    const Micros start = std::max(eventClock().now(), line.lineFreeAt);
    const Micros end = start + sim::byteTime(baud);
    line.lineFreeAt = end;
    line.sent.push_back(Sent{end, byte, baud});
    eventClock().at(end, line.events.guard([&line, byte, baud] { line.peer->fromProgram(byte, baud); }));
}

void SimulatedLine::close() { impl_->open = false; }

std::string SimulatedLine::deviceName() const { return "simulado"; }

sim::Module* SimulatedLine::module() { return impl_->module.get(); }

sim::LineHost& SimulatedLine::host() { return impl_->host; }

const std::vector<SimulatedLine::Sent>& SimulatedLine::sent() const { return impl_->sent; }

const std::vector<SimulatedLine::Sent>& SimulatedLine::received() const {
    return impl_->received;
}

}  // namespace pc
