// STUB: placeholder so the tree links; replaced by the real implementation.
#include "platform/com1_simulated_line.h"
namespace pc {
struct SimulatedLine::Impl { std::vector<Sent> sent; };
SimulatedLine::SimulatedLine(const sim::Config&) : impl_(new Impl) {}
SimulatedLine::SimulatedLine(std::unique_ptr<sim::LinePeer>) : impl_(new Impl) {}
SimulatedLine::~SimulatedLine() = default;
bool SimulatedLine::open(long, std::string&) { return false; }
void SimulatedLine::setSpeed(long) {}
void SimulatedLine::write(unsigned char) {}
void SimulatedLine::close() {}
std::string SimulatedLine::deviceName() const { return "simulated"; }
sim::Module* SimulatedLine::module() { return nullptr; }
sim::LineHost& SimulatedLine::host() { throw 0; }
const std::vector<SimulatedLine::Sent>& SimulatedLine::sent() const { return impl_->sent; }
}
