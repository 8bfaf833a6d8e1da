/*
 * Accumulates the digits left to right in a local total, giving up at the first one that is
 * invalid or would pass the upper bound.
 */
#include "common/number.h"

namespace common {

bool parseNumber(const char* text, long long low, long long high, long long& value) {
    if (!text || !*text) return false;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
        // Without this a bare "0x" would skip the loop and read as 0.
        if (!*text) return false;
    }
    // Checked against high as it grows, so that no number overflows.
    long long v = 0;
    for (; *text; ++text) {
        int digit;
        const char c = *text;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        // With high 255, "256" stops at v = 25, as (255 - 6) / 10 is 24. Testing digit first
        // matters: with high 5, "7" would give -2 / 10, which truncates to 0 and lets it through.
        if (digit > high || v > (high - digit) / base) return false;
        v = v * base + digit;
    }
    if (v < low) return false;
    value = v;
    return true;
}

}  // namespace common
