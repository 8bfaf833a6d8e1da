// Reading a program's traffic trace back: see program_trace.h.
#include "sim/program_trace.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

const long MAX_BAUD = 4000000;
const double MAX_MS = 1e12;  // some thirty years of milliseconds

// "<ms> <dir> <hex|**> <baud>"; false for any other shape.
bool byteLine(const char* text, TraceEntry& entry) {
    double ms = 0;
    char dir[2] = "";
    char byte[3] = "";
    long baud = 0;
    int used = 0;
    if (std::sscanf(text, "%lf %1s %2s %ld %n", &ms, dir, byte, &baud, &used) != 4) return false;
    if (text[used] != '\0' || baud <= 0 || baud > MAX_BAUD || (dir[0] != '>' && dir[0] != '<'))
        return false;
    if (!(ms >= -MAX_MS && ms <= MAX_MS)) return false;  // also NaN
    if (std::strcmp(byte, "**") == 0) {
        entry.value = -1;
    } else {
        // Two hexadecimal digits exactly: a scan would also take a sign.
        if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
            !std::isxdigit(static_cast<unsigned char>(byte[1])))
            return false;
        entry.value = static_cast<int>(std::strtoul(byte, nullptr, 16));
    }
    entry.fromProgram = dir[0] == '>';
    entry.baud = baud;
    entry.t = static_cast<Micros>(ms * 1000.0 + (ms < 0 ? -0.5 : 0.5));
    return true;
}

}  // namespace

bool readProgramTrace(const std::string& path, std::vector<TraceEntry>& script,
                      std::string& error) {
    script.clear();
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bool read = readProgramTrace(f, path, script, error);
    std::fclose(f);
    return read;
}

bool readProgramTrace(std::FILE* input, const std::string& name, std::vector<TraceEntry>& script,
                      std::string& error) {
    script.clear();
    char text[256];
    int line = 0;
    int awaitingEcho = -1;  // the program byte whose echo comes next, if any
    error.clear();
    while (error.empty() && std::fgets(text, sizeof text, input)) {
        ++line;
        std::size_t n = std::strlen(text);
        while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
        const char* p = text;
        while (*p == ' ') ++p;
        if (*p == '\0' || *p == '#') continue;
        double ms;
        int used = 0;
        if (std::sscanf(p, "%lf -- %n", &ms, &used) == 1 && used > 0) continue;  // a block mark
        TraceEntry entry{line, false, 0, 0, 0};
        if (!byteLine(p, entry)) {
            error = name + ":" + std::to_string(line) + ": not a line of a vantaro trace";
            break;
        }
        if (entry.fromProgram) {
            script.push_back(entry);
            awaitingEcho = static_cast<int>(script.size()) - 1;
            continue;
        }
        if (awaitingEcho >= 0 && script[awaitingEcho].value == entry.value) {
            script[awaitingEcho].echoed = true;
            script[awaitingEcho].echoT = entry.t;
            awaitingEcho = -1;
            continue;
        }
        awaitingEcho = -1;
        script.push_back(entry);
    }
    if (error.empty() && std::ferror(input)) error = name + ": " + std::strerror(errno);
    if (error.empty() && script.empty()) error = name + ": no byte in the trace";
    return error.empty();
}

}  // namespace sim
