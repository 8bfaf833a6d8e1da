// The address frame read back from break edges: the program's own break
// schedule for every byte, edges early or late within half a bit, the
// edges a tester repeats, frames back to back, and frames without their
// start or stop bit.
#include "sim/break_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/serial_wakeup.h"

namespace {

using sim::Micros;

const Micros MS = 1000;

// The edges the program draws for `byte` from `start`, each `skew` off.
void draw(sim::BreakFrameDecoder& d, unsigned char byte, Micros start, Micros skew = 0) {
    for (const auto& e : pc::serial::breakSchedule(byte))
        d.edge(start + e.at_ms * MS + skew, e.breakOn);
}

TEST(BreakFrame, EveryByteOfTheProgramsScheduleReadsBackAtItsEnd) {
    for (int byte = 0; byte < 256; ++byte) {
        // A start bit, a stop bit, every bit 200 ms long.
        const auto edges = pc::serial::breakSchedule(static_cast<unsigned char>(byte));
        ASSERT_TRUE(edges.front().breakOn) << "start bit of " << byte;
        ASSERT_FALSE(edges.back().breakOn) << "stop bit of " << byte;
        for (std::size_t i = 0; i < edges.size(); ++i)
            ASSERT_EQ(edges[i].at_ms, static_cast<int>(i) * 200) << "bit " << i << " of " << byte;
    }
    for (Micros skew : {Micros(0), 90 * MS, -90 * MS}) {
        for (int byte = 0; byte < 256; ++byte) {
            sim::BreakFrameDecoder d;
            const Micros start = 5000 * MS;
            draw(d, static_cast<unsigned char>(byte), start, skew);
            d.edge(start + 2000 * MS + skew, false);  // the program's closing break off
            ASSERT_EQ(d.due(), start + skew + sim::FRAME_TIME) << byte;
            EXPECT_FALSE(d.take(start + skew + sim::FRAME_TIME - 1));
            auto frame = d.take(start + skew + sim::FRAME_TIME);
            ASSERT_TRUE(frame) << byte;
            EXPECT_EQ(frame->byte, byte) << "skew " << skew;
            EXPECT_TRUE(frame->framed) << byte;
            EXPECT_FALSE(d.due()) << "a frame left under way after " << byte;
        }
    }
}

TEST(BreakFrame, OnlyTheChangesCountAndAFrameRightBehindIsReadToo) {
    sim::BreakFrameDecoder d;
    d.edge(0, false);  // break off while idle starts nothing
    EXPECT_FALSE(d.due());
    // 0x46 drawn by a tester that sets the line only where it changes
    // (start and bit 0 low, 1-2 high, 3-5 low, 6 high, 7 low, stop high)...
    for (auto [ms, on] : std::vector<std::pair<int, bool>>{
             {100, true}, {500, false}, {900, true}, {1500, false}, {1700, true}, {1900, false}})
        d.edge(ms * MS, on);
    // ...and another frame, 0x00, starting 50 ms before the first one ends.
    const Micros second = 2050 * MS;
    d.edge(second, true);
    d.edge(second + 1800 * MS, false);

    auto first = d.take(2100 * MS);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->byte, 0x46);
    EXPECT_TRUE(first->framed);
    ASSERT_EQ(d.due(), second + sim::FRAME_TIME);
    auto next = d.take(second + sim::FRAME_TIME);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->byte, 0x00);
    EXPECT_TRUE(next->framed);
}

TEST(BreakFrame, AFrameWithoutItsStartOrStopBitIsToldAsSuch) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> edges;  // ms, break on
        int byte;
        bool framed;
    };
    const std::vector<Case> cases = {
        // A single 250 ms break (tcsendbreak): start bit, then all high.
        {"short break", {{0, true}, {250, false}}, 0xFF, true},
        // Held low past the stop bit.
        {"no stop bit", {{0, true}}, 0x00, false},
        // A glitch of 50 ms: the start bit's middle is high again.
        {"glitch", {{0, true}, {50, false}}, 0xFF, false},
    };
    for (const Case& c : cases) {
        sim::BreakFrameDecoder d;
        for (auto [ms, on] : c.edges) d.edge(ms * MS, on);
        auto frame = d.take(sim::FRAME_TIME);
        ASSERT_TRUE(frame) << c.what;
        EXPECT_EQ(frame->byte, c.byte) << c.what;
        EXPECT_EQ(frame->framed, c.framed) << c.what;
    }
}

}  // namespace
