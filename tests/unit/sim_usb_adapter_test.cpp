// The simulator as the far end of a USB adapter under QEMU: bytes held by
// the adapter's latency timer and packet size, the adapter's SET_DATA
// requests in QEMU's trace, and the pty's rounded rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/qemu_trace.h"
#include "sim/usb_adapter.h"

namespace {

const sim::Micros MS = 1000;

TEST(UsbAdapterHold, BytesWaitForTheLatencyTimerOrAFullPacket) {
    sim::UsbAdapterHold hold(16 * MS);
    // Deliveries fall on the timer's 16 ms grid.
    EXPECT_FALSE(hold.add(3 * MS, 0x55));
    EXPECT_EQ(hold.dueAt(), 16 * MS);
    EXPECT_FALSE(hold.add(10 * MS, 0x01));
    EXPECT_EQ(hold.dueAt(), 16 * MS) << "a later byte does not push the packet back";
    EXPECT_EQ(hold.take(16 * MS), (std::vector<std::uint8_t>{0x55, 0x01}));
    EXPECT_FALSE(hold.holding());

    EXPECT_FALSE(hold.add(33 * MS, 0x8A));
    EXPECT_EQ(hold.dueAt(), 48 * MS);
    hold.take(48 * MS);

    // A byte exactly on a tick goes with it.
    hold.add(64 * MS, 0x0F);
    EXPECT_EQ(hold.dueAt(), 64 * MS);
    hold.take(64 * MS);

    // The 62nd byte fills the packet, which goes at once and restarts the timer.
    for (int k = 0; k < sim::UsbAdapterHold::PACKET_BYTES - 1; ++k)
        EXPECT_FALSE(hold.add(70 * MS, static_cast<std::uint8_t>(k)));
    EXPECT_TRUE(hold.add(71 * MS, 0xFF));
    EXPECT_EQ(hold.take(71 * MS).size(), 62u);
    hold.add(72 * MS, 0x03);
    EXPECT_EQ(hold.dueAt(), 87 * MS);
}

TEST(UsbAdapterHold, OneMillisecondTimerDeliversWithinAMillisecond) {
    sim::UsbAdapterHold hold(1 * MS);
    for (sim::Micros t : {100, 1999, 2500, 3000, 25432}) {
        hold.add(t, 0x00);
        EXPECT_GE(hold.dueAt(), t);
        EXPECT_LE(hold.dueAt() - t, 1 * MS) << t;
        hold.take(hold.dueAt());
    }
}

TEST(SetDataTrace, LinesOfQemusTrace) {
    struct Row {
        const char* line;
        bool isSetData;
        sim::Micros wall;
        bool breakOn;
    };
    const Row rows[] = {
        {"4711@1766583000.123456:usb_serial_handle_control dev 0:2 got control 0x4004, value 0x4008",
         true, 1766583000123456LL, true},
        {"4711@1766583000.323456:usb_serial_handle_control dev 0:2 got control 0x4004, value 0x8",
         true, 1766583000323456LL, false},
        // Other requests of the adapter: baud rate, latency timer, modem lines.
        {"4711@1766583000.1:usb_serial_handle_control dev 0:2 got control 0x4003, value 0x4138",
         false, 0, false},
        {"4711@1766583000.1:usb_serial_handle_control dev 0:2 got control 0x4009, value 0x1",
         false, 0, false},
        {"4711@1766583000.1:usb_serial_set_baud dev 0:2 baud rate 9600", false, 0, false},
        {"usb_serial_handle_control dev 0:2 got control 0x4004, value 0x4008", false, 0, false},
        {"", false, 0, false},
    };
    for (const Row& r : rows) {
        sim::Micros wall = 0;
        bool on = false;
        ASSERT_EQ(sim::parseSetData(r.line, wall, on), r.isSetData) << r.line;
        if (!r.isSetData) continue;
        EXPECT_EQ(wall, r.wall) << r.line;
        EXPECT_EQ(on, r.breakOn) << r.line;
    }
}

TEST(SetDataTrace, PtyRateFarBelow300IsTheFiveBaudFrame) {
    const long rows[][2] = {{50, 5}, {75, 5}, {5, 5}, {110, 110}, {300, 300}, {9600, 9600}};
    for (const auto& r : rows) EXPECT_EQ(sim::wireRate(r[0]), r[1]) << r[0];
}

}  // namespace
