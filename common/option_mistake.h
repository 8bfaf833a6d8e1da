// The message for what getopt_long (run with opterr = 0 and an optstring
// that starts with ':') reported as '?' or ':' for argv[optind - 1], given
// the same table of long options.
#pragma once

#include <getopt.h>

#include <cstring>
#include <string>

namespace common {

// The long options that `prefix` (a name without its "--" and any "=value")
// could be short for, as "--a, --b or --c"; "" when fewer than two.
inline std::string ambiguousCandidates(const std::string& prefix, const option* longOptions) {
    std::string names[64];
    int count = 0;
    for (const option* o = longOptions; o->name != nullptr && count < 64; ++o) {
        if (prefix == o->name) return "";  // exact: no ambiguity
        if (std::strncmp(o->name, prefix.c_str(), prefix.size()) == 0) names[count++] = o->name;
    }
    if (count < 2) return "";
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i == 0 ? "" : i == count - 1 ? " or " : ", ") + std::string("--") + names[i];
    return list;
}

inline std::string optionMistake(int code, char** argv, const option* longOptions) {
    const char* arg = argv[optind - 1];
    const bool longForm = std::strncmp(arg, "--", 2) == 0;
    // A long option written with "=value" has been given one: a getopt_long
    // that reports ':' for it (mingw's) means the option takes none.
    const bool givenAValue = longForm && std::strchr(arg, '=') != nullptr;
    if (code == ':' && !givenAValue)
        return std::string(longForm ? arg : std::string("-") + char(optopt)) + " needs a value";
    if (longForm) {
        const char* equals = std::strchr(arg, '=');
        const std::string name = equals ? std::string(arg + 2, equals) : std::string(arg + 2);
        const std::string candidates = ambiguousCandidates(name, longOptions);
        if (!candidates.empty())
            return "ambiguous option '--" + name + "': it could be " + candidates;
    }
    if (longForm || !optopt) return std::string("unknown option '") + arg + "'";
    return std::string("unknown option '-") + char(optopt) + "'";
}

}  // namespace common
