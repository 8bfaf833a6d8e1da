// The tests' virtual PC: see virtual_pc.h.
#include "support/virtual_pc.h"

#include <stdexcept>

#include "host/virtual_machine.h"
#include "obd/serial_port.h"
#include "platform/machine.h"

namespace testpc {

void CablePeer::fromProgram(std::uint8_t byte, long baud) {
    if (echo && host) host->toProgram(byte);
    if (onByte) onByte(byte, baud);
}

VirtualPc::VirtualPc(const sim::Config& config) {
    pc::startVirtualMachine();
    wire(std::make_unique<pc::SimulatedLine>(config));
}

VirtualPc::VirtualPc(CableOnly) {
    pc::startVirtualMachine();
    auto peer = std::make_unique<CablePeer>();
    cable_ = peer.get();
    wire(std::make_unique<pc::SimulatedLine>(std::move(peer)));
    cable_->host = &line_->host();
}

VirtualPc::VirtualPc(std::unique_ptr<sim::LinePeer> peer) {
    pc::startVirtualMachine();
    wire(std::make_unique<pc::SimulatedLine>(std::move(peer)));
}

VirtualPc::~VirtualPc() {
    // Another virtual PC may have wired its own line in meanwhile.
    if (pc::com1Backend() == line_) pc::useCom1(nullptr);
}

void VirtualPc::wire(std::unique_ptr<pc::SimulatedLine> line) {
    line_ = line.get();
    pc::useCom1(std::move(line));
}

void VirtualPc::wireModule(const sim::Config& config) {
    cable_ = nullptr;
    auto line = std::make_unique<pc::SimulatedLine>(config);
    line_ = line.get();
    pc::useCom1(std::move(line));
}

sim::Module& VirtualPc::module() {
    sim::Module* m = line_->module();
    if (!m) {
        throw std::logic_error("no module model wired to COM1");
    }
    return *m;
}

CablePeer& VirtualPc::cable() {
    if (!cable_) {
        throw std::logic_error("no bare cable wired to COM1");
    }
    return *cable_;
}

std::vector<unsigned char> VirtualPc::sentBytes(long baud) const {
    std::vector<unsigned char> out;
    for (const auto& s : sent())
        if (baud == 0 || s.baud == baud) out.push_back(s.byte);
    return out;
}

pc::Micros VirtualPc::sentStart(std::size_t i) const {
    const auto& s = sent().at(i);
    return s.t - sim::byteTime(s.baud);
}

pc::Micros VirtualPc::now() const { return pc::eventClock().now(); }

void VirtualPc::runUntil(pc::Micros t) { pc::eventClock().waitUntil(t, {}); }

void VirtualPc::deliverAt(pc::Micros t, std::initializer_list<unsigned char> bytes) {
    deliverAt(t, std::vector<unsigned char>(bytes));
}

void VirtualPc::deliverAt(pc::Micros t, const std::vector<unsigned char>& bytes) {
    sim::LineHost* h = &host();
    for (unsigned char b : bytes) h->at(t, [h, b] { h->toProgram(b); });
}

pc::Micros readLimitFrom(pc::Micros call) { return pc::tickStart(pc::ticksAt(call) + 91); }

}  // namespace testpc
