// The message for what getopt_long (run with opterr = 0 and an optstring
// that starts with ':') reported as '?' or ':' for argv[optind - 1].
#pragma once

#include <getopt.h>

#include <cstring>
#include <string>

namespace common {

inline std::string optionMistake(int code, char** argv) {
    const char* arg = argv[optind - 1];
    const bool longForm = std::strncmp(arg, "--", 2) == 0;
    if (code == ':') return std::string(longForm ? arg : std::string("-") + char(optopt)) + " needs a value";
    if (longForm || !optopt) return std::string("unknown option '") + arg + "'";
    return std::string("unknown option '-") + char(optopt) + "'";
}

}  // namespace common
