// Which way the 5-baud frame is made, and what the break-drawn frame looks
// like. USB serial drivers are told apart by name and, for drivers this
// list does not know, by the device sitting on a USB bus.
#include "platform/serial_wakeup.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace pc::serial {
namespace {

// Drivers of USB serial adapters, none of which can be set to 5 baud.
const char* const USB_DRIVERS[] = {
    "ftdi_sio", "pl2303", "ch341", "cp210x", "usbserial", "usbserial_generic",
    "cdc_acm", "ch343", "ark3116", "oti6858", "mos7720", "mos7840", "keyspan",
    "option", "qcserial", "ti_usb_3410_5052", "io_ti", "io_edgeport",
};

std::string baseName(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The driver and the bus of the sysfs device directory `device`.
DeviceKind deviceKindAt(const std::string& device) {
    DeviceKind kind;
    char target[PATH_MAX];
    ssize_t n = readlink((device + "/driver").c_str(), target, sizeof target - 1);
    if (n > 0) {
        target[n] = '\0';
        kind.driver = baseName(target);
    }
    char real[PATH_MAX];
    if (realpath(device.c_str(), real)) kind.onUsb = std::strstr(real, "/usb") != nullptr;
    return kind;
}

}  // namespace

Wakeup chooseWakeup(Wakeup requested, const std::string& driver, bool onUsb) {
    if (requested != Wakeup::Auto) return requested;
    for (const char* usb : USB_DRIVERS)
        if (driver == usb) return Wakeup::Break;
    return onUsb ? Wakeup::Break : Wakeup::Native;
}

std::string sysfsDevice(const std::string& path) {
    // /dev/serial/by-id/... and links of our own lead to the real node.
    char real[PATH_MAX];
    std::string node = realpath(path.c_str(), real) ? std::string(real) : path;
    return "/sys/class/tty/" + baseName(node) + "/device";
}

DeviceKind deviceKind(const std::string& path) { return deviceKindAt(sysfsDevice(path)); }

DeviceKind deviceKindIn(const std::string& ttyClass, const std::string& name) {
    return deviceKindAt(ttyClass + "/" + name + "/device");
}

NativeEcho judgeNativeEcho(Wakeup requested, long long sinceWriteMicros) {
    if (sinceWriteMicros >= EARLY_ECHO_MS * 1000LL) return NativeEcho::Accept;
    return requested == Wakeup::Native ? NativeEcho::Refuse : NativeEcho::DrawWithBreak;
}

std::array<BitEdge, FRAME_BITS> breakSchedule(unsigned char byte) {
    std::array<BitEdge, FRAME_BITS> edges{};
    edges[0] = {0, true};
    for (int bit = 0; bit < 8; ++bit)
        edges[bit + 1] = {(bit + 1) * BIT_TIME_MS, ((byte >> bit) & 1) == 0};
    edges[9] = {9 * BIT_TIME_MS, false};
    return edges;
}

}  // namespace pc::serial
