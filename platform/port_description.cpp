// One line of `vantaro --list-ports`, the same on every system.
#include "platform/serial_ports.h"

namespace pc::serial {

std::string describePort(const PortInfo& port) {
    std::string line = port.stableName.empty() ? port.node : port.stableName + " (" + port.node + ")";
    line += ": " + (port.driver.empty() ? std::string("unknown driver") : port.driver);
    if (!port.usbId.empty()) line += ", USB " + port.usbId + (port.usbName.empty() ? "" : " " + port.usbName);
    line += ", " + port.access + ", wake-up " + port.wakeup;
    if (port.latencyMs >= 0) line += ", latency timer " + std::to_string(port.latencyMs) + " ms";
    return line;
}

}  // namespace pc::serial
