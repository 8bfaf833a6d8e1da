// COM1 wired in process to a simulated far end (the cable and module model,
// or a test's own peer). A byte the program writes starts when the line is
// free, takes 10 bits at the port's rate and reaches the peer when it
// completes; the peer's bytes go into the UART's receive FIFO as they
// complete. A closed port receives nothing and sends nothing.
//
// The peer runs in the clock's events, which run inside the program's own
// waits, virtual or real. Events hold only a weak reference: a line that has
// been dropped lets them fall away.
#include "host/com1_simulated_line.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/event_clock.h"
#include "platform/machine.h"

namespace pc {

struct SimulatedLine::Impl {
    struct Core;

    // What the far end sees of us.
    class Host final : public sim::LineHost {
    public:
        explicit Host(Core& core) : core_(core) {}
        sim::Micros now() override { return eventClock().now(); }
        void at(sim::Micros t, std::function<void()> fn) override;
        void toProgram(std::uint8_t byte) override;

    private:
        Core& core_;
    };

    struct Core : std::enable_shared_from_this<Core> {
        Core() : host(*this) {}
        Host host;
        std::unique_ptr<sim::Module> module;
        std::unique_ptr<sim::LinePeer> ownPeer;
        sim::LinePeer* peer = nullptr;

        bool open = false;
        long baud = 0;
        Micros lineFreeAt = 0;  // end of the last byte put on the line
        std::vector<Sent> sent;
        std::vector<Sent> received;
    };

    std::shared_ptr<Core> core = std::make_shared<Core>();
};

void SimulatedLine::Impl::Host::at(sim::Micros t, std::function<void()> fn) {
    std::weak_ptr<Core> weak = core_.weak_from_this();
    eventClock().at(t, [weak, fn = std::move(fn)] {
        if (auto alive = weak.lock()) fn();
    });
}

void SimulatedLine::Impl::Host::toProgram(std::uint8_t byte) {
    if (!core_.open) return;
    core_.received.push_back(Sent{eventClock().now(), byte, core_.baud});
    unsigned char b = byte;
    com1Received(&b, 1);
}

SimulatedLine::SimulatedLine(const sim::Config& config) : impl_(new Impl) {
    impl_->core->module = std::make_unique<sim::Module>(config, impl_->core->host);
    impl_->core->peer = impl_->core->module.get();
}

SimulatedLine::SimulatedLine(std::unique_ptr<sim::LinePeer> peer) : impl_(new Impl) {
    impl_->core->ownPeer = std::move(peer);
    impl_->core->peer = impl_->core->ownPeer.get();
}

SimulatedLine::~SimulatedLine() = default;

bool SimulatedLine::open(long baud, std::string& error) {
    if (impl_->core->open) {
        error = "already open";
        return false;
    }
    impl_->core->open = true;
    impl_->core->baud = baud;
    return true;
}

void SimulatedLine::setSpeed(long baud) { impl_->core->baud = baud; }

void SimulatedLine::write(unsigned char byte) {
    Impl::Core& core = *impl_->core;
    if (!core.open) return;
    const long baud = core.baud;
    const Micros start = std::max(eventClock().now(), core.lineFreeAt);
    const Micros end = start + sim::byteTime(baud);
    core.lineFreeAt = end;
    core.sent.push_back(Sent{end, byte, baud});
    std::weak_ptr<Impl::Core> weak = impl_->core;
    eventClock().at(end, [weak, byte, baud] {
        if (auto alive = weak.lock()) alive->peer->fromProgram(byte, baud);
    });
}

void SimulatedLine::close() { impl_->core->open = false; }

std::string SimulatedLine::deviceName() const { return "simulado"; }

sim::Module* SimulatedLine::module() { return impl_->core->module.get(); }

sim::LineHost& SimulatedLine::host() { return impl_->core->host; }

const std::vector<SimulatedLine::Sent>& SimulatedLine::sent() const { return impl_->core->sent; }

const std::vector<SimulatedLine::Sent>& SimulatedLine::received() const {
    return impl_->core->received;
}

}  // namespace pc
