// Time as every layer counts it: microseconds since the program started
// (the platform's clock) or since the simulated line began (the module).
#pragma once

#include <cstdint>

namespace common {

using Micros = std::int64_t;

}  // namespace common
