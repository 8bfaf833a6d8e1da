// The COM1 driver over the virtual PC: the echo rule and the 5-second limit
// of readByte, the receive ring, the port's life cycle and the wire timing of
// the simulated line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/refusing_device.h"
#include "support/virtual_pc.h"

using testpc::ms;

namespace {

// Runs the COM1 routines against a virtual clock, so arrival times and limits can be compared
// exactly. Most tests schedule bytes, run the clock until they are in the receive ring, then read
// them and check values, times and what is left. The ring is shared state: bufferin and bufferout
// index its 50 slots, and adding 50 before the modulo keeps a wrapped pair positive, so in 3 and
// out 45 give 8 unread. The rest check interrupt vectors and the simulated line.
int unread() { return (bufferin - bufferout + 50) % 50; }

// These empty functions serve as marks: the tests install them as vectors and compare addresses,
// the first two before opening the port, the other two after closing it.
void foundIrq4() {}
void foundCtrlC() {}
void laterIrq4() {}
void laterCtrlC() {}

// A bare line with no echo: the test alone decides what arrives and when.
struct QuietLine : ::testing::Test {
    testpc::VirtualPc vpc{testpc::CableOnly{}};
    void SetUp() override {
        vpc.cable().echo = false;
        openCom1();
        setSpeed9600bauds();
    }
    void TearDown() override { closeCom1(); }
};

// The limit depends on where in a clock tick the call falls, so the table cannot hold it as a
// number. No row may use this value as a real offset.
const pc::Micros AT_LIMIT = -999999999;  // stands for "the read's own limit"

struct Arrival {
    pc::Micros after;  // relative to the call; negative: already waiting
    unsigned char byte;
};

struct ReadCase {
    const char* name;
    // With 0 the first byte to arrive is dropped as the echo and the second is the result; with 1
    // the first byte is itself the result.
    int skipChars;
    std::vector<Arrival> arrivals;
    int result;
    pc::Micros returnsAfter;  // relative to the call, or AT_LIMIT
    int leftUnread;
    int nextRead;  // what a following readByte(1) gives
};

void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }

// QuietLine already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ReadByteTiming : public QuietLine, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadByteTiming, EchoRuleAndLimit) {
    const ReadCase& c = GetParam();
    // Mid-tick, so the limit is counted from the call's tick, not from 0.
    const pc::Micros call = ms(1000) + 12345;
    // A PC clock tick is about 55 ms, so a limit counted in whole ticks falls somewhat short of 5
    // s, depending on the call's place in its tick. The rows at 4900 and 5001 ms rely on lying on
    // either side of it.
    const pc::Micros limit = testpc::readLimitFrom(call);
    ASSERT_GE(limit - call, ms(4940));
    ASSERT_LE(limit - call, ms(5000));
    for (const Arrival& a : c.arrivals)
        vpc.deliverAt(a.after == AT_LIMIT ? limit : call + a.after, {a.byte});
    vpc.runUntil(call);

    EXPECT_EQ(readByte(c.skipChars), c.result);
    EXPECT_EQ(vpc.now(), c.returnsAfter == AT_LIMIT ? limit : call + c.returnsAfter);
    EXPECT_EQ(unread(), c.leftUnread);
    EXPECT_EQ(readByte(1), c.nextRead);
}

// A skipped byte does not restart the limit: in the last row the echo comes at 3 s, yet the read
// still gives up about 5 s after the call, and the answer at 6 s goes to the next read. A byte
// arriving exactly at the limit is stored but not returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadByteTiming,
    ::testing::Values(
        ReadCase{"OnlyTheEcho", 0, {{ms(10), 0x46}}, -1, AT_LIMIT, 0, -1},
        ReadCase{"EchoAndAnswerWaiting", 0, {{-ms(5), 0x46}, {-ms(4), 0xB9}}, 0xB9, 0, 0, -1},
        ReadCase{"FirstOfThreeWaiting", 1, {{-ms(3), 1}, {-ms(2), 2}, {-ms(1), 3}}, 1, 0, 2, 2},
        ReadCase{"ByteAt4900ms", 1, {{ms(4900), 0x33}}, 0x33, ms(4900), 0, -1},
        ReadCase{"ByteAtTheLimitStaysForNextRead", 1, {{AT_LIMIT, 0x33}}, -1, AT_LIMIT, 1, 0x33},
        ReadCase{"ByteAfter5sIsNextReadsFirst", 1, {{ms(5001), 0x33}}, -1, AT_LIMIT, 0, 0x33},
        ReadCase{"SkippedAt3sAnswerAt6s", 0, {{ms(3000), 0x46}, {ms(6000), 0xB9}}, -1, AT_LIMIT,
                 0, 0xB9}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(QuietLine, RingWrapsWithoutLoss) {
    int expected = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 30; ++i) bytes.push_back(static_cast<unsigned char>(round * 30 + i));
        vpc.deliverAt(vpc.now() + ms(1), bytes);
        vpc.runUntil(vpc.now() + ms(1));
        for (int i = 0; i < 30; ++i) ASSERT_EQ(readByte(1), expected++) << "round " << round;
    }
    // Four rounds of 30 bytes pass through 50 slots, crossing the end twice and stopping at index
    // 20.
    EXPECT_EQ(bufferin, 120 % 50);
    EXPECT_EQ(unread(), 0);
}

TEST_F(QuietLine, FullRingDropsNewestAndKeepsUnread) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 55; ++i) bytes.push_back(static_cast<unsigned char>(i));
    vpc.deliverAt(ms(1), bytes);
    vpc.runUntil(ms(1));
    // Fifty slots hold 49 bytes, because a full 50 would make bufferin equal bufferout, which
    // means empty. Bytes 0 to 48 are kept and 49 to 54 are dropped.
    EXPECT_EQ(unread(), 49);

    EXPECT_EQ(readByte(1), 0);
    // One slot free again: the next arrival is kept, the dropped ones are gone.
    vpc.deliverAt(vpc.now() + ms(1), {0xAA});
    for (int i = 1; i < 49; ++i) ASSERT_EQ(readByte(1), i);
    EXPECT_EQ(readByte(1), 0xAA);
    EXPECT_EQ(readByte(1), -1);
}

TEST(SerialPort, OpenSwitchCloseGiveBackWhatWasFound) {
    testpc::VirtualPc vpc{testpc::CableOnly{}};
    pc::setvect(pc::VECTOR_IRQ4, foundIrq4);
    pc::setvect(pc::VECTOR_CTRL_C, foundCtrlC);

    openCom1();
    EXPECT_EQ(portOpen, 1);
    EXPECT_EQ(pc::getvect(pc::VECTOR_IRQ4), &PORT1INT);
    EXPECT_EQ(pc::getvect(pc::VECTOR_CTRL_C), &break_handler);
    EXPECT_TRUE(pc::com1InterruptEnabled());
    EXPECT_TRUE(pc::com1ModemLinesRaised());
    EXPECT_EQ(pc::com1Speed(), 5);

    // The echo of the 5-baud byte survives the switch to 9600.
    sendByte(0x46);
    // At 5 baud the byte takes 2 s, so by now its echo is in the ring, before the speed changes.
    vpc.runUntil(ms(2100));
    setSpeed9600bauds();
    EXPECT_EQ(pc::com1Speed(), 9600);
    EXPECT_EQ(readEcho(), 0x46);

    closeCom1();
    EXPECT_EQ(portOpen, 0);
    EXPECT_EQ(pc::getvect(pc::VECTOR_IRQ4), &foundIrq4);
    EXPECT_EQ(pc::getvect(pc::VECTOR_CTRL_C), &foundCtrlC);
    EXPECT_FALSE(pc::com1InterruptEnabled());
    EXPECT_FALSE(pc::com1ModemLinesRaised());

    // A closed port receives nothing.
    vpc.deliverAt(vpc.now() + ms(1), {0x55});
    vpc.runUntil(vpc.now() + ms(2));
    EXPECT_EQ(unread(), 0);
}

TEST(SerialPort, SecondCloseOnlyShowsTheMessage) {
    testpc::VirtualPc vpc{testpc::CableOnly{}};
    openCom1();
    closeCom1();
    // New vectors are set after the first close, so a second close that restored the old ones
    // again would be noticed.
    pc::setvect(pc::VECTOR_IRQ4, laterIrq4);
    pc::setvect(pc::VECTOR_CTRL_C, laterCtrlC);
    pc::gotoxy(5, 7);

    closeCom1();
    EXPECT_EQ(pc::screenRow(7).substr(4, 25), "El puerto ya est\xA0 cerrado") << pc::screenDump();
    EXPECT_EQ(pc::getvect(pc::VECTOR_IRQ4), &laterIrq4);
    EXPECT_EQ(pc::getvect(pc::VECTOR_CTRL_C), &laterCtrlC);
    EXPECT_EQ(portOpen, 0);
}

TEST(SerialPort, FailedOpenLeavesVectorsAndPortClosed) {
    pc::startVirtualMachine();
    pc::useCom1(std::make_unique<testpc::RefusingDevice>());
    pc::setvect(pc::VECTOR_IRQ4, foundIrq4);
    pc::setvect(pc::VECTOR_CTRL_C, foundCtrlC);

    openCom1();
    EXPECT_EQ(portOpen, 0);
    EXPECT_EQ(pc::getvect(pc::VECTOR_IRQ4), &foundIrq4);
    EXPECT_EQ(pc::getvect(pc::VECTOR_CTRL_C), &foundCtrlC);
    EXPECT_FALSE(pc::com1InterruptEnabled());
    EXPECT_STREQ(pc::com1Error(), "Permission denied");
}

TEST(SimulatedLine, BytesStartAfterTheirPauseAndQueueOnABusyLine) {
    testpc::VirtualPc vpc{testpc::CableOnly{}};
    std::vector<pc::Micros> seenByPeer;
    vpc.cable().onByte = [&](std::uint8_t, long) { seenByPeer.push_back(vpc.now()); };
    openCom1();
    vpc.runUntil(ms(100));

    sendByte(0x1AB);  // only the low 8 bits go out
    ASSERT_EQ(vpc.sent().size(), 1u);
    EXPECT_EQ(vpc.sent()[0].byte, 0xAB);
    EXPECT_EQ(vpc.sent()[0].baud, 5);
    EXPECT_EQ(vpc.sentStart(0), ms(101));
    // Ten bits, with start and stop bit, at 5 baud take 2 s.
    EXPECT_EQ(vpc.sent()[0].t, ms(101) + ms(2000));
    EXPECT_EQ(readEcho(), 0xAB);
    EXPECT_EQ(vpc.now(), ms(2101));

    setSpeed9600bauds();
    const pc::Micros byte9600 = sim::byteTime(9600);
    sendByte(0x11);
    sendByte(0x22);  // handed over before the first has left: waits for the line
    ASSERT_EQ(vpc.sent().size(), 3u);
    EXPECT_EQ(vpc.sentStart(1), ms(2102));
    // The second byte starts the moment the first has left, with no further pause: the 1 ms pause
    // before a byte has already run out while the line was busy.
    EXPECT_EQ(vpc.sentStart(2), ms(2102) + byte9600);
    EXPECT_EQ(readByte(1), 0x11);
    EXPECT_EQ(readByte(1), 0x22);
    EXPECT_EQ(seenByPeer, (std::vector<pc::Micros>{ms(2101), ms(2102) + byte9600,
                                                   ms(2102) + 2 * byte9600}));

    closeCom1();
    sendByte(0x33);  // a closed port sends nothing
    EXPECT_EQ(vpc.sent().size(), 3u);
}

TEST(SimulatedLine, OpenTwiceFails) {
    testpc::VirtualPc vpc{testpc::CableOnly{}};
    std::string error;
    ASSERT_TRUE(vpc.line().open(9600, error));
    EXPECT_FALSE(vpc.line().open(9600, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(vpc.line().deviceName(), "simulado");
}

}  // namespace
