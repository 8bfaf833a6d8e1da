// The one event queue: time order, schedule order at equal times, and what
// an event schedules while the queue runs.
#include <gtest/gtest.h>

#include <string>

#include "common/event_queue.h"

namespace {

TEST(EventQueue, TimeOrderThenScheduleOrderIncludingEventsAddedWhileRunning) {
    common::EventQueue q;
    std::string ran;
    q.at(30, [&] { ran += 'c'; });
    q.at(10, [&] {
        ran += 'a';
        q.at(10, [&] { ran += 'b'; });  // same time, scheduled later: after the others at 10
        q.at(40, [&] { ran += 'x'; });  // beyond the limit: stays
    });
    q.at(10, [&] { ran += 'A'; });
    q.at(35, [&] { ran += 'd'; });
    q.runUntil(35);
    EXPECT_EQ(ran, "aAbcd");
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.nextTime(), 40);
    q.runNext();
    EXPECT_EQ(ran, "aAbcdx");
    EXPECT_TRUE(q.empty());
}

}  // namespace
