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
    // A long option written with "=value" has been given one: a getopt_long
    // that reports ':' for it (mingw's) means the option takes none.
    const bool givenAValue = longForm && std::strchr(arg, '=') != nullptr;
    if (code == ':' && !givenAValue) return std::string(longForm ? arg : std::string("-") + char(optopt)) + " needs a value";
    if (longForm || !optopt) return std::string("unknown option '") + arg + "'";
    return std::string("unknown option '-") + char(optopt) + "'";
}

}  // namespace common
