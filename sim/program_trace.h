// A traffic trace written by `vantaro --trace` (docs/trace.md), read back
// as a script of the line: the program's bytes and the module's, in order,
// each with its time and rate. The cable's echoes are told from the
// module's bytes: the first byte received after a byte sent, with the same
// value, is that byte's echo. Masked login bytes ("**") stay masked: the
// program's are taken as they come in a replay, and a masked byte of the
// module is the complement of the program's byte before it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sim/line_host.h"

namespace sim {

struct TraceEntry {
    int line;               // in the file, from 1
    bool fromProgram;       // ">" (else "<", a byte of the module)
    int value;              // 0-255, or -1 for "**"
    long baud;
    Micros t;               // as the trace has it
    bool echoed = false;    // a program byte whose echo the trace holds
    Micros echoT = 0;       // when that echo came
};

// Reads the trace at `path`: its byte lines without the echoes, in order.
// False with a message for a file that cannot be read, a line of another
// shape, or a file without a byte.
bool readProgramTrace(const std::string& path, std::vector<TraceEntry>& script,
                      std::string& error);
// The same from an open stream; `name` names it in the messages.
bool readProgramTrace(std::FILE* input, const std::string& name, std::vector<TraceEntry>& script,
                      std::string& error);

}  // namespace sim
