// COM1 wired to the simulated cable and module, in process. Bytes take their
// wire time at the port's rate (10 bits a byte); the module runs on the
// event clock, virtual in tests and real for --simulate.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"
#include "sim/kline_module.h"

namespace pc {

class SimulatedLine final : public Com1Backend {
public:
    explicit SimulatedLine(const sim::Config& config);
    // A far end of the tests' own instead of the module.
    explicit SimulatedLine(std::unique_ptr<sim::LinePeer> peer);
    ~SimulatedLine() override;

    bool open(long baud, std::string& error) override;
    void setSpeed(long baud) override;
    void write(unsigned char byte) override;
    void close() override;
    std::string deviceName() const override;

    // The module (null when a test's own peer is wired in).
    sim::Module* module();
    // The LineHost the far end talks to: for tests' own peers to put bytes
    // on the line towards COM1.
    sim::LineHost& host();
    // Bytes COM1 has put on the line, with the time each completed.
    struct Sent {
        Micros t;
        unsigned char byte;
        long baud;
    };
    const std::vector<Sent>& sent() const;
    // Bytes the far end put on the line towards COM1 while the port was
    // open, with the time each completed and the port's rate then.
    const std::vector<Sent>& received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pc
