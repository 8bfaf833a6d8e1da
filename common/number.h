// Numbers on command lines: the program's options and the simulator's read
// them alike.
#pragma once

namespace common {

// A whole number from low to high (0 <= low), in decimal ("10849") or in hexadecimal
// after 0x or 0X ("0x2A61"), and nothing else: no sign, no blanks, no
// octal reading of leading zeros. False, with value untouched, otherwise.
bool parseNumber(const char* text, long long low, long long high, long long& value);

}  // namespace common
