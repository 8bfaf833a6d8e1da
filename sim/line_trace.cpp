// Writes the traffic trace described in line_trace.h.
#include "sim/line_trace.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {

namespace {
void stamp(std::FILE* f, Micros t) {
    std::fprintf(f, "%10lld.%03lld", static_cast<long long>(t / 1000),
                 static_cast<long long>(t % 1000));
}
}  // namespace

LineTrace::~LineTrace() {
    if (file_) std::fclose(file_);
}

void LineTrace::open(const std::string& path) {
    if (path.empty()) return;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        throw std::runtime_error("cannot write the trace file " + path + ": " +
                                 std::strerror(errno));
    }
    std::setvbuf(file_, nullptr, _IOLBF, 0);
}

void LineTrace::byte(Micros t, char direction, long baud, std::uint8_t value) {
    if (!file_) return;
    stamp(file_, t);
    std::fprintf(file_, " %c %5ld %02X\n", direction, baud, value);
}

void LineTrace::note(Micros t, const std::string& text) {
    if (!file_) return;
    stamp(file_, t);
    std::fprintf(file_, " | %s\n", text.c_str());
}

}  // namespace sim
