// Command-line options of the simulated module, shared by `vantaro
// --simulate` and vantaro-sim, which parse them with getopt_long from the
// table here. NAME=VALUE pairs (latency, fault) are one value. Numbers are
// decimal, or hexadecimal with 0x.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/number.h"
#include "texts/catalogue.h"
#include "sim/kline_module.h"

namespace sim {

namespace {

using common::parseNumber;

// The fault kinds, with what their number counts: --help and the message
// for an unknown kind are made from these tables.
struct FaultName {
    const char* name;
    long Faults::*field;
    const char* counts;
};
const FaultName FAULTS[] = {
    {"silent-from", &Faults::silentFromByte, "BYTE"},
    {"corrupt", &Faults::corruptByte, "BYTE"},
    {"wrong-title", &Faults::wrongTitleBlock, "BLOCK"},
    {"bad-end", &Faults::badEndBlock, "BLOCK"},
    {"oversize", &Faults::oversizeBlock, "BLOCK"},
    {"refuse-read", &Faults::refuseReadAt, "ADDRESS"},
    {"refuse-write", &Faults::refuseWriteAt, "ADDRESS"},
    {"lose-write", &Faults::loseWriteAt, "ADDRESS"},
    {"long-length", &Faults::longLengthBlock, "BLOCK"},
    {"stray-before", &Faults::strayBeforeBlock, "BLOCK"},
    {"wrong-echo", &Faults::wrongEchoByte, "PROGRAM-BYTE"},
    {"misplace-write", &Faults::misplaceWriteAt, "ADDRESS"},
    {"damaged-faults", &Faults::damagedFaultBlock, "BLOCK"},
    {"damaged-group", &Faults::damagedGroupBlock, "BLOCK"},
    {"silent-in-faults", &Faults::silentInFaults, "BLOCK"},
};

// The faults given by a block title: what a request of it gets.
struct TitleFault {
    const char* name;
    int Faults::*field;
    const char* counts;
    const char* form;
};
const TitleFault TITLE_FAULTS[] = {
    {"refuse", &Faults::refuseTitle, "TITLE",
     "TITLE, a block title from 0 to 255 (0x07, 0x05, 0x29, 0x04, 0x21, ...)"},
    {"store-other", &Faults::storeOtherTitle, "TITLE",
     "TITLE, a change's title (0x2A adaptation save, 0x10 coding)"},
    {"other-channel", &Faults::otherChannelTitle, "TITLE",
     "TITLE, an adaptation title (0x21, 0x22, 0x2A)"},
    {"silent-in", &Faults::silentInTitle, "TITLE[:N]",
     "TITLE or TITLE:N, a block title and its Nth request from 0"},
};
const char NO_WAKEUP[] = "no-wakeup";

// Every kind as KIND=WHAT, with what the number counts or as N, each
// followed by ", ".
std::string faultKinds(bool counted) {
    std::string out;
    for (const FaultName& f : FAULTS)
        out += std::string(f.name) + "=" + (counted ? f.counts : "N") + ", ";
    for (const TitleFault& f : TITLE_FAULTS) out += std::string(f.name) + "=" + f.counts + ", ";
    return out;
}

struct LatencyName {
    const char* name;
    Micros Latencies::*field;
};
const LatencyName LATENCIES[] = {
    {"syncAfterAddress", &Latencies::syncAfterAddress}, {"keyByte", &Latencies::keyByte},
    {"complement", &Latencies::complement},             {"nextByte", &Latencies::nextByte},
    {"blockStart", &Latencies::blockStart},
};

bool fault(const std::string& text, Faults& faults, std::string& error) {
    if (text == NO_WAKEUP) {
        faults.noWakeup = true;
        return true;
    }
    std::size_t eq = text.find('=');
    std::string kind = text.substr(0, eq);
    for (const TitleFault& f : TITLE_FAULTS) {
        if (kind != f.name) continue;
        // silent-in=TITLE:N, the Nth request of that title (from 0).
        std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
        const std::size_t colon = f.field == &Faults::silentInTitle ? value.find(':') : std::string::npos;
        long long title = 0, nth = 0;
        if (eq == std::string::npos || !parseNumber(value.substr(0, colon).c_str(), 0, 255, title) ||
            (colon != std::string::npos && !parseNumber(value.c_str() + colon + 1, 0, LONG_MAX, nth))) {
            error = std::string("--fault ") + f.name + " needs =" + f.form;
            return false;
        }
        faults.*f.field = static_cast<int>(title);
        if (f.field == &Faults::silentInTitle) faults.silentInRequest = static_cast<long>(nth);
        return true;
    }
    for (const FaultName& f : FAULTS) {
        if (kind != f.name) continue;
        long long n = 0;
        if (eq == std::string::npos || !parseNumber(text.c_str() + eq + 1, 0, LONG_MAX, n)) {
            error = "--fault " + kind + " needs =N, a byte or block number from 0";
            return false;
        }
        faults.*f.field = static_cast<long>(n);
        return true;
    }
    error = "--fault: unknown kind '" + kind + "' (" + faultKinds(false) + NO_WAKEUP + ")";
    return false;
}

// One fault a line, as --fault-memory takes them; blank lines and lines
// starting "#" are skipped. Only a regular file is read (a FIFO would hold
// the start, a directory reads as empty), and a line that is not a fault,
// a zero byte in one included, or a read that fails refuses the file.
bool faultMemoryFile(const char* path, std::vector<SimFault>& faults, std::string& error) {
    const std::string named = std::string("--fault-memory-file ") + path;
    std::error_code status;
    if (!std::filesystem::is_regular_file(path, status)) {
        error = named + ": " + (status ? status.message() : "not a regular file");
        return false;
    }
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        error = named + ": " + std::strerror(errno);
        return false;
    }
    std::string list;
    int number = 0;
    for (std::string text; std::getline(input, text);) {
        ++number;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::vector<SimFault> one;
        if (text.find('\0') != std::string::npos) {
            error = "a zero byte in the line";
        } else if (!parseFaultMemory(text, one, error) || one.size() != 1) {
            if (error.empty()) error = "one fault a line";
        } else {
            list += (list.empty() ? "" : ",") + text;
            continue;
        }
        error = named + ":" + std::to_string(number) + ": " + error;
        return false;
    }
    if (input.bad()) {
        error = named + ": " + std::strerror(errno);
        return false;
    }
    return parseFaultMemory(list, faults, error);
}

bool latency(const std::string& text, Latencies& latencies, std::string& error) {
    std::size_t eq = text.find('=');
    std::string name = text.substr(0, eq);
    for (const LatencyName& l : LATENCIES) {
        if (name != l.name) continue;
        long long us = 0;
        if (eq == std::string::npos || !parseNumber(text.c_str() + eq + 1, 0, 60000000, us)) {
            error = "--latency " + name + " needs =US, microseconds from 0 to 60000000";
            return false;
        }
        latencies.*l.field = us;
        return true;
    }
    error = "--latency: unknown name '" + name +
            "' (syncAfterAddress, keyByte, complement, nextByte, blockStart)";
    return false;
}

}  // namespace

const SimOption SIM_OPTIONS[] = {
    {"family", true},     {"doors", true},   {"rear-by-part-number", false},
    {"sim-login", true},  {"silence", true}, {"latency", true},
    {"eeprom", true},     {"sim-trace", true}, {"fault", true},
    {"no-echo", false},   {"fault-memory", true}, {"fault-memory-file", true},
    {"groups", true},     {"group-header", false}, {"actuators", true},
    {"channels", true},
};
const int SIM_OPTION_COUNT = sizeof SIM_OPTIONS / sizeof SIM_OPTIONS[0];

bool setSimOption(const std::string& name, const char* value, Config& config,
                  std::string& error) {
    error.clear();
    const std::string option = "--" + name;
    auto missing = [&](const char* what) {
        error = option + " needs " + what;
        return false;
    };

    if (name == "rear-by-part-number") {
        config.rearDoorsByPartNumber = true;
        return true;
    }
    if (name == "no-echo") {
        config.cableEcho = false;
        return true;
    }
    if (name == "group-header") {
        config.groupHeader = true;
        return true;
    }
    if (!value) return missing("a value");

    long long n = 0;
    if (name == "family") {
        if (std::strcmp(value, "1C0") == 0) {
            config.family = Family::F1C0;
        } else if (std::strcmp(value, "1J0") == 0) {
            config.family = Family::F1J0;
        } else {
            return missing("1C0 or 1J0");
        }
    } else if (name == "doors") {
        if (!parseNumber(value, 0, 15, n)) return missing("a door mask from 0 to 15");
        config.doors = static_cast<unsigned>(n);
    } else if (name == "sim-login") {
        if (!parseNumber(value, 0, 65535, n)) return missing("a login code from 0 to 65535");
        config.loginCode = static_cast<int>(n);
    } else if (name == "silence") {
        if (!parseNumber(value, 1, 3600000, n)) return missing("milliseconds from 1 to 3600000");
        config.silenceTimeout = n * 1000;
    } else if (name == "latency") {
        if (!latency(value, config.latency, error)) return false;
    } else if (name == "eeprom") {
        if (!*value) return missing("a file name");
        config.eepromFile = value;
    } else if (name == "sim-trace") {
        if (!*value) return missing("a file name");
        config.traceFile = value;
    } else if (name == "fault") {
        if (!fault(value, config.faults, error)) return false;
    } else if (name == "fault-memory") {
        if (!parseFaultMemory(value, config.faultMemory, error)) {
            error = option + ": " + error;
            return false;
        }
    } else if (name == "fault-memory-file") {
        if (!faultMemoryFile(value, config.faultMemory, error)) return false;
    } else if (name == "actuators") {
        if (!parseActuators(value, config.actuators, error)) {
            error = option + ": " + error;
            return false;
        }
    } else if (name == "channels") {
        if (!parseChannels(value, config.channels, error)) {
            error = option + ": " + error;
            return false;
        }
    } else if (name == "groups") {
        if (!parseNumber(value, 0, 255, n)) return missing("a number of groups from 0 to 255");
        config.groups = static_cast<int>(n);
    } else {
        error = "unrecognized option '" + option + "'";
        return false;
    }
    return true;
}

namespace {

// The words of `text` on lines of at most 79 columns, each but the first
// after the help's second column.
std::string helpColumn(const std::string& text) {
    const std::size_t COLUMN = 28, WIDTH = 79;
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && COLUMN + line.size() + 1 + word.size() > WIDTH) {
            out += line + "\n" + std::string(COLUMN, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return out + line + "\n";
}

}  // namespace

std::string simOptionsHelp(catalogue::Language language) {
    const std::string kinds = faultKinds(true);
    char misbehave[1000], help[4000];
    std::snprintf(misbehave, sizeof misbehave, catalogue::textIn(language, TX_HELP_SIM_MISBEHAVE),
                  kinds.substr(0, kinds.size() - 2).c_str(), NO_WAKEUP);
    std::snprintf(help, sizeof help, catalogue::textIn(language, TX_HELP_SIM_OPTIONS),
                  common::DEFAULT_LOGIN_CODE, helpColumn(misbehave).c_str());
    return help;
}

}  // namespace sim
