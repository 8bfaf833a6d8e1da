// The number reader shared by the program's and the simulator's options.
#include <gtest/gtest.h>

#include "common/number.h"

namespace {

struct NumberCase {
    const char* text;
    long long low, high;
    bool taken;
    long long value;
};

TEST(ParseNumber, DecimalAndHexadecimalWithinTheRange) {
    const NumberCase cases[] = {
        {"10849", 0, 65535, true, 10849},
        {"0x2A61", 0, 65535, true, 10849},
        {"0X2a61", 0, 65535, true, 10849},
        {"010849", 0, 65535, true, 10849},  // leading zeros are not octal
        {"0", 0, 65535, true, 0},
        {"65535", 0, 65535, true, 65535},
        {"0xFFFF", 0, 65535, true, 65535},
        {"65536", 0, 65535, false, 0},
        {"0x10000", 0, 65535, false, 0},
        {"0", 1, 15, false, 0},
        {"16", 1, 15, false, 0},
        {"9", 0, 5, false, 0},  // one digit, already above the range
        {"99999999999999999999999", 0, 65535, false, 0},
        {"0xFFFFFFFFFFFFFFFFFFFF", 0, 9223372036854775807LL, false, 0},
        {"9223372036854775807", 0, 9223372036854775807LL, true, 9223372036854775807LL},
        {"", 0, 65535, false, 0},
        {"0x", 0, 65535, false, 0},
        {"-1", 0, 65535, false, 0},
        {"+1", 0, 65535, false, 0},
        {" 1", 0, 65535, false, 0},
        {"1 ", 0, 65535, false, 0},
        {"12a", 0, 65535, false, 0},
        {"0x12g", 0, 65535, false, 0},
        {"1e3", 0, 65535, false, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        long long value = -7;
        EXPECT_EQ(common::parseNumber(c.text, c.low, c.high, value), c.taken);
        EXPECT_EQ(value, c.taken ? c.value : -7) << "a refused number leaves the value alone";
    }
    long long value = -7;
    EXPECT_FALSE(common::parseNumber(nullptr, 0, 1, value));
}

}  // namespace
