// A COM1 device that cannot be opened, with the reason the system gave, for
// the tests of what the program does when its port stays closed.
#pragma once

#include <string>
#include <utility>

#include "platform/machine.h"

namespace testpc {

class RefusingDevice final : public pc::Com1Backend {
public:
    explicit RefusingDevice(std::string reason = "Permission denied") : reason_(std::move(reason)) {}
    bool open(long, std::string& error) override {
        error = reason_;
        return false;
    }
    void setSpeed(long) override {}
    void write(unsigned char) override { ++writes; }
    void close() override {}
    std::string deviceName() const override { return "/dev/ttyUSB0"; }
    // Bytes written to any refusing device, since a test last set it to 0.
    static inline int writes = 0;

private:
    std::string reason_;
};

}  // namespace testpc
