// The simulator's traffic trace: one text line per byte on the line, and a
// line at the end of every block, all on the line's own clock.
//
//   <ms with 3 decimals> <dir> <baud> <hex byte>
//     dir  ">" program to module, "<" module to program, "=" cable echo
//   <ms with 3 decimals> | <who> block: counter CC title TT, N data bytes[, note]
//
// Lines go out as they happen (line-buffered), so a trace of a simulator
// that was killed is complete up to its last byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/line_host.h"

namespace sim {

class LineTrace {
public:
    LineTrace() = default;
    ~LineTrace();
    LineTrace(const LineTrace&) = delete;
    LineTrace& operator=(const LineTrace&) = delete;

    // "" traces nothing; a file that cannot be opened throws std::runtime_error.
    void open(const std::string& path);
    void byte(Micros t, char direction, long baud, std::uint8_t value);
    void note(Micros t, const std::string& text);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sim
