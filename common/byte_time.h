// How long one byte takes on the K-line.
#pragma once

#include "common/time_units.h"

namespace common {

// Wire time of one 8N1 byte (10 bits) at `baud`.
inline Micros byteTime(long baud) { return (10 * 1000000LL + baud / 2) / baud; }

}  // namespace common
