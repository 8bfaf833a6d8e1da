// The time left of a backup or a restore, from the pace so far.
#include <gtest/gtest.h>

#include <string>

#include "include/vantaro.h"

namespace {

TEST(TimeLeft, FromThePaceSoFarInMinutesAndSeconds) {
    const struct {
        int done, total;
        long ticks;  // of the 18.2 Hz clock since the start
        const char* text;
    } cases[] = {
        {0, 320, 0, ""},                       // nothing done: no pace yet
        {10, 320, 182, "quedan 5 min 10 s"},   // 10 s for 10 lines, 310 to go
        {160, 320, 2730, "quedan 2 min 30 s"}, // half way after 150 s
        {319, 320, 5800, "quedan 1 s"},        // a part of a second counts as one
        {64, 128, 0, "quedan 0 s"},            // faster than the clock can tell
        {320, 320, 5824, ""},                  // done: nothing left to say
    };
    for (const auto& c : cases) {
        char text[40];
        timeLeftText(c.done, c.total, c.ticks, text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.done << " of " << c.total << " in " << c.ticks;
    }
}

}  // namespace
