/*
 * Checks that a virtual wait jumps to its deadline and that ticks change exactly at tickStart.
 */
#include <gtest/gtest.h>
#include "platform/event_clock.h"

TEST(EventClock, VirtualWaitJumpsToDeadline) {
    pc::useVirtualClock();
    pc::eventClock().waitUntil(5000000, {});
    EXPECT_EQ(pc::eventClock().now(), 5000000);
    EXPECT_EQ(pc::ticksAt(pc::tickStart(91)), 91);
    EXPECT_EQ(pc::ticksAt(pc::tickStart(91) - 1), 90);
}
