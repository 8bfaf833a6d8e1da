// What the project's programs print for --version, as GNU programs do: the
// name and version, the copyright and the licence.
#pragma once

#include <cstdio>

#include "vantaro_version.h"

namespace common {

inline void printVersionNotice(const char* program) {
    std::printf(
        "%s %s\n"
        "Copyright (C) 2026 The Vantaro developers.\n"
        "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        program, VANTARO_VERSION_TEXT);
}

}  // namespace common
