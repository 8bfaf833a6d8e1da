// The named attributes are the screens' attribute values, built from their
// colours, and take apart into them again.
#include <gtest/gtest.h>

#include "platform/attributes.h"

namespace {

TEST(Attributes, NamesHoldTheScreensValues) {
    struct Case {
        const char* name;
        int attr, value;
        int foreground, background;
        bool blink;
    };
    using namespace pc;
    // Each value is the foreground plus 16 times the background, with 128 more for blinking: light
    // grey on brown is 7 + 6 * 16 = 103, blinking white on brown is 15 + 96 + 128 = 239.
    const Case cases[] = {
        {"light grey on black", LIGHT_GREY_ON_BLACK, 7, LIGHT_GREY, BLACK, false},
        {"light red on black", LIGHT_RED_ON_BLACK, 12, LIGHT_RED, BLACK, false},
        {"yellow on black", YELLOW_ON_BLACK, 14, YELLOW, BLACK, false},
        {"white on black", WHITE_ON_BLACK, 15, WHITE, BLACK, false},
        {"light grey on brown", LIGHT_GREY_ON_BROWN, 103, LIGHT_GREY, BROWN, false},
        {"light blue on brown", LIGHT_BLUE_ON_BROWN, 105, LIGHT_BLUE, BROWN, false},
        {"light green on brown", LIGHT_GREEN_ON_BROWN, 106, LIGHT_GREEN, BROWN, false},
        {"light cyan on brown", LIGHT_CYAN_ON_BROWN, 107, LIGHT_CYAN, BROWN, false},
        {"light red on brown", LIGHT_RED_ON_BROWN, 108, LIGHT_RED, BROWN, false},
        {"yellow on brown", YELLOW_ON_BROWN, 110, YELLOW, BROWN, false},
        {"white on brown", WHITE_ON_BROWN, 111, WHITE, BROWN, false},
        {"blinking white on black", BLINKING_WHITE_ON_BLACK, 143, WHITE, BLACK, true},
        {"blinking white on brown", BLINKING_WHITE_ON_BROWN, 239, WHITE, BROWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The literal pins the number itself; without it, building and taking apart could both
        // change and the three checks below would still agree.
        EXPECT_EQ(c.attr, c.value);
        EXPECT_EQ(foregroundOf(c.attr), c.foreground);
        // The blink bit lies just above the background's bits and must not leak into it: 239 / 16
        // is 14, but 6, brown, is expected.
        EXPECT_EQ(backgroundOf(c.attr), c.background);
        EXPECT_EQ(blinks(c.attr), c.blink);
    }
}

}  // namespace
