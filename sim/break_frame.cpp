#include "sim/break_frame.h"

#include <cstdio>
#include <cstring>

namespace sim {
namespace {

const unsigned FTDI_SET_DATA = 0x4004;  // vendor request, host to device
const unsigned SET_DATA_BREAK = 1u << 14;
const long FRAME_RATE_LIMIT = 100;  // QEMU shows 5 baud as 50
const long WAKEUP_BAUD = 5;

}  // namespace

long wireRate(long ptyRate) { return ptyRate < FRAME_RATE_LIMIT ? WAKEUP_BAUD : ptyRate; }

Micros BreakFrameReader::edge(Micros t, bool on) {
    if (edges_.empty()) {
        if (!on) return -1;  // the line idles high
        edges_.push_back({t, on});
        return t + FRAME_TIME;
    }
    edges_.push_back({t, on});
    return -1;
}

bool BreakFrameReader::lowAt(Micros t) const {
    bool low = false;
    for (const Edge& e : edges_) {
        if (e.t > t) break;
        low = e.on;
    }
    return low;
}

int BreakFrameReader::decode() {
    if (edges_.empty()) return -1;
    // Each bit is sampled in its middle, well clear of the edges' jitter.
    const Micros start = edges_.front().t + FRAME_BIT_TIME / 2;
    const bool startLow = lowAt(start);
    int byte = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (!lowAt(start + (bit + 1) * FRAME_BIT_TIME)) byte |= 1 << bit;
    const bool stopHigh = !lowAt(start + 9 * FRAME_BIT_TIME);
    edges_.clear();
    return startLow && stopHigh ? byte : -1;
}

bool parseSetData(const std::string& line, Micros& wallMicros, bool& breakOn) {
    const char* at = std::strchr(line.c_str(), '@');
    if (!at || !std::strstr(line.c_str(), ":usb_serial_handle_control ")) return false;
    long long sec = 0, usec = 0;
    if (std::sscanf(at + 1, "%lld.%lld:", &sec, &usec) != 2) return false;
    const char* got = std::strstr(line.c_str(), "got control ");
    unsigned request = 0, value = 0;
    if (!got || std::sscanf(got, "got control 0x%x, value 0x%x", &request, &value) != 2)
        return false;
    if (request != FTDI_SET_DATA) return false;
    wallMicros = sec * 1000000LL + usec;
    breakOn = (value & SET_DATA_BREAK) != 0;
    return true;
}

}  // namespace sim
