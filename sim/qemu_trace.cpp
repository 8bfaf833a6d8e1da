#include "sim/qemu_trace.h"

#include <cstdio>
#include <cstring>

namespace sim {
namespace {

const unsigned FTDI_SET_DATA = 0x4004;  // vendor request, host to device
const unsigned SET_DATA_BREAK = 1u << 14;
const long FRAME_RATE_LIMIT = 100;  // QEMU shows 5 baud as 50

}  // namespace

long wireRate(long ptyRate) { return ptyRate < FRAME_RATE_LIMIT ? WAKEUP_BAUD : ptyRate; }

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
