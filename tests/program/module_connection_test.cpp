// Whole connections against the module model on the virtual PC: wake-up,
// identification, login and keep-alive, the timing on the line, and every
// way a connection ends early.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/login_code.h"
#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/refusing_device.h"
#include "support/virtual_pc.h"

using testpc::ms;
using Bytes = std::vector<unsigned char>;

namespace {

const int LOGIN = common::DEFAULT_LOGIN_CODE;

// The connection's callback: counts its calls, keeps what it was given and
// asks to stop on call number stopAt.
struct Callback {
    static inline int calls = 0;
    static inline int stopAt = 1;
    static inline std::vector<tEcuData> seen;
    static inline std::vector<int> spinner;  // connStar at each call
    static inline void (*duringCall)(int call) = nullptr;
    static int run(tEcuData data) {
        ++calls;
        seen.push_back(data);
        spinner.push_back(connStar);
        if (duringCall) duringCall(calls);
        return calls >= stopAt ? 1 : 0;
    }
};

const unsigned char* field(const tEcuData& d, int i) {
    const unsigned char* const fields[16] = {
        d.partNumber, d.description1, d.description2, d.binario, d.extra1,  d.extra2,
        d.extra3,     d.extra4,       d.extra5,       d.extra6,  d.extra7,  d.extra8,
        d.extra9,     d.extra10,      d.extra11,      d.extra12,
    };
    return fields[i];
}

// Field i as the program should hold it: the block's data bytes, bit 7
// cleared except in the coding block, zeros behind.
Bytes expectedField(const std::vector<std::uint8_t>& block, int i) {
    Bytes f(50, 0);
    for (std::size_t k = 0; k < block.size() && k < 50; ++k)
        f[k] = static_cast<unsigned char>(i == 3 ? block[k] : block[k] & 0x7F);
    return f;
}

Bytes fieldBytes(const tEcuData& d, int i) { return Bytes(field(d, i), field(d, i) + 50); }

int countDeviations(sim::Module& m, std::string& text) {
    for (const auto& d : m.deviations())
        text += std::to_string(d.t) + " @" + std::to_string(d.bytePosition) + ": " + d.what + "\n";
    return static_cast<int>(m.deviations().size());
}

std::vector<int> titlesReceivedByModule(sim::Module& m) {
    std::vector<int> titles;
    for (const auto& b : m.blocks()) titles.push_back(b.bytes.size() > 2 ? b.bytes[2] : -1);
    return titles;
}

// When the last byte reached COM1 before t.
pc::Micros lastReceivedBefore(const testpc::VirtualPc& vpc, pc::Micros t) {
    pc::Micros last = -1;
    for (const auto& r : vpc.received())
        if (r.t <= t) last = r.t;
    return last;
}

bool screenShows(const std::string& text) {
    for (int y = 1; y <= pc::SCREEN_ROWS; ++y)
        if (pc::screenRow(y).find(text) != std::string::npos) return true;
    return false;
}

struct ModuleConnection : ::testing::Test {
    void SetUp() override {
        Callback::calls = 0;
        Callback::stopAt = 1;
        Callback::seen.clear();
        Callback::spinner.clear();
        Callback::duringCall = nullptr;
    }
    void TearDown() override {
        EXPECT_EQ(portOpen, 0);
        EXPECT_FALSE(pc::com1InterruptEnabled());
        EXPECT_FALSE(pc::com1ModemLinesRaised());
    }
};

TEST_F(ModuleConnection, WholeConnectionKeepsTheLinkAndFollowsTheProtocol) {
    sim::Config config;
    testpc::VirtualPc vpc(config);
    Callback::stopAt = 4;
    const pc::Micros call = ms(300);
    vpc.runUntil(call);

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);

    std::string deviations;
    EXPECT_EQ(countDeviations(vpc.module(), deviations), 0) << deviations;
    EXPECT_TRUE(vpc.module().loggedIn());

    const auto blocks = sim::identificationBlocks(config);
    ASSERT_EQ(blocks.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fieldBytes(ecuData, i), expectedField(blocks[i], i)) << i;

    ASSERT_EQ(Callback::calls, 4);
    for (const tEcuData& d : Callback::seen) EXPECT_EQ(std::memcmp(&d, &ecuData, sizeof d), 0);
    // The spinner moved on once before each call.
    for (std::size_t i = 1; i < Callback::spinner.size(); ++i)
        EXPECT_EQ(Callback::spinner[i], (Callback::spinner[i - 1] + 1) % 4) << "call " << i;

    // Answers to the sixteen blocks, the login, then one acknowledge per
    // callback that asked to go on.
    const std::vector<int> expectedTitles = {0x09, 0x09, 0x09, 0x00, 0x09, 0x09, 0x00, 0x09,
                                             0x09, 0x00, 0x09, 0x09, 0x00, 0x09, 0x09, 0x2B,
                                             0x09, 0x09, 0x09};
    EXPECT_EQ(titlesReceivedByModule(vpc.module()), expectedTitles);
    const auto& login = vpc.module().blocks().at(15).bytes;
    EXPECT_EQ(Bytes(login.begin(), login.end()),
              (Bytes{8, login.at(1), 0x2B, 0x2A, 0x61, 0x00, 0x00, 0xDE, 0x03}));

    // The address frame: 5 baud, 1 ms after the call, 2 s on the wire.
    ASSERT_FALSE(vpc.sent().empty());
    EXPECT_EQ(vpc.sent()[0].byte, 0x46);
    EXPECT_EQ(vpc.sent()[0].baud, 5);
    EXPECT_EQ(vpc.sentStart(0), call + ms(1));
    EXPECT_EQ(vpc.sent()[0].t, call + ms(2001));
    EXPECT_EQ(vpc.sentBytes(5).size(), 1u);

    // Key byte complement: 31 ms after the second key byte arrived (the
    // received bytes are the address echo, the sync byte, two key bytes).
    ASSERT_GE(vpc.received().size(), 4u);
    const auto& key2 = vpc.received()[3];
    ASSERT_GE(vpc.sent().size(), 2u);
    EXPECT_EQ(vpc.sent()[1].byte, 0xFF - key2.byte);
    EXPECT_EQ(vpc.sentStart(1), key2.t + ms(31));

    // Each acknowledge and group block 61 ms after the module's block was
    // read; the login 1 ms after.
    for (std::size_t i = 0; i < vpc.module().blocks().size(); ++i) {
        const auto& b = vpc.module().blocks()[i];
        const pc::Micros startOnWire = b.start - sim::byteTime(9600);
        const pc::Micros pause = startOnWire - lastReceivedBefore(vpc, startOnWire);
        EXPECT_EQ(pause, i == 15 ? ms(1) : ms(61)) << "block " << i;
    }
}

int countLines(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ModuleConnection, TraceMarksEveryBlockAndNeverShowsTheLoginCode) {
    sim::Config config;
    testpc::VirtualPc vpc(config);
    const std::string path = ::testing::TempDir() + "link_trace.txt";
    std::string error;
    ASSERT_TRUE(pc::openLineTrace(path, error)) << error;

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);
    pc::closeLineTrace();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string trace;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) trace.append(chunk, n);
    std::fclose(f);
    std::remove(path.c_str());

    // Fifteen answers and the login; sixteen identification blocks and the
    // answer to the login.
    EXPECT_EQ(countLines(trace, "-- block sent"), 16);
    EXPECT_EQ(countLines(trace, "-- block received"), 17);
    EXPECT_EQ(countLines(trace, "-- block end: result 0"), 33);
    // The code's two bytes, each with its echo and the module's complement.
    EXPECT_EQ(countLines(trace, "> ** 9600"), 2);
    EXPECT_EQ(countLines(trace, "< ** 9600"), 4);
}

TEST_F(ModuleConnection, NoEchoOfTheAddressClosesAfterTheLimit) {
    testpc::VirtualPc vpc{testpc::CableOnly{}};
    vpc.cable().echo = false;

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), -1);
    ASSERT_EQ(vpc.sent().size(), 1u);
    EXPECT_EQ(vpc.now(), testpc::readLimitFrom(vpc.sentStart(0)));
    EXPECT_TRUE(vpc.sentBytes(9600).empty());
    EXPECT_EQ(Callback::calls, 0);
    // The message panel stays until the caller redraws.
    EXPECT_TRUE(screenShows("Estableciendo comunicaci\xA2n con")) << pc::screenDump();
    EXPECT_TRUE(screenShows("M\xA2" "dulo Comfort")) << pc::screenDump();
}

TEST_F(ModuleConnection, NoKeyBytesClosesAfterTheLimit) {
    sim::Config config;
    config.faults.noWakeup = true;
    testpc::VirtualPc vpc(config);

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), -1);
    ASSERT_EQ(vpc.received().size(), 1u);  // the address's echo alone
    EXPECT_EQ(vpc.now(), testpc::readLimitFrom(vpc.received()[0].t));
    EXPECT_TRUE(vpc.sentBytes(9600).empty());
}

TEST_F(ModuleConnection, SilenceDuringIdentificationEndsWithTimeout) {
    sim::Config config;
    config.faults.silentFromByte = 10;  // inside the first identification block
    testpc::VirtualPc vpc(config);

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), -1);
    EXPECT_EQ(vpc.now(), testpc::readLimitFrom(vpc.sentStart(vpc.sent().size() - 1)));
    EXPECT_EQ(Callback::calls, 0);
    EXPECT_TRUE(vpc.module().blocks().empty());
}

TEST_F(ModuleConnection, ModuleDroppingTheLinkInKeepAliveEndsWithTimeout) {
    sim::Config config;
    testpc::VirtualPc vpc(config);
    Callback::stopAt = 100;
    // Too long a pause on the second call: the module gives up the link.
    Callback::duringCall = [](int call) {
        if (call == 2) pc::delay(static_cast<unsigned>(sim::Config().silenceTimeout / 1000 + 500));
    };

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), -1);
    EXPECT_EQ(Callback::calls, 2);
    // The acknowledge after the second call still went out whole, then the
    // read of the module's block ran out of time.
    ASSERT_GE(vpc.sent().size(), 4u);
    const auto& sent = vpc.sent();
    const std::size_t n = sent.size();
    EXPECT_EQ((Bytes{sent[n - 4].byte, sent[n - 2].byte, sent[n - 1].byte}),
              (Bytes{0x03, 0x09, 0x03}));
    EXPECT_EQ(vpc.now(), testpc::readLimitFrom(vpc.sentStart(n - 1)));
}

TEST_F(ModuleConnection, CallbackStoppingAtOnceSendsNoAcknowledge) {
    sim::Config config;
    testpc::VirtualPc vpc(config);
    Callback::stopAt = 1;

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);
    EXPECT_EQ(Callback::calls, 1);
    ASSERT_EQ(vpc.module().blocks().size(), 16u);
    EXPECT_EQ(vpc.module().blocks().back().bytes.at(2), 0x2B);
    // The last byte out answers the title of the module's block; its end
    // byte came after and was left unanswered.
    ASSERT_FALSE(vpc.received().empty());
    EXPECT_EQ(vpc.sent().back().byte, 0xFF - 0x09);
    EXPECT_LT(vpc.sent().back().t, vpc.received().back().t);
    EXPECT_EQ(vpc.received().back().byte, 0x03);
}

TEST_F(ModuleConnection, KeepAliveBlockOfAnotherTitleDoesNotEndTheLoop) {
    sim::Config config;
    config.faults.wrongTitleBlock = 16;  // the module's answer to the login
    config.faults.wrongTitle = 0x0A;
    testpc::VirtualPc vpc(config);
    Callback::stopAt = 3;

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);
    EXPECT_EQ(Callback::calls, 3);
    // The first cycle's acknowledge went out as usual.
    EXPECT_EQ(titlesReceivedByModule(vpc.module()).at(16), 0x09);
    const auto blocks = sim::identificationBlocks(config);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fieldBytes(ecuData, i), expectedField(blocks[i], i)) << i;
}

TEST_F(ModuleConnection, SeventhExtendedBlockRepeatingPartNumberEmptiesTheRearDoors) {
    sim::Config config;
    config.rearDoorsByPartNumber = true;
    testpc::VirtualPc vpc(config);
    const auto blocks = sim::identificationBlocks(config);
    ASSERT_EQ(blocks.at(10), blocks.at(0));

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);
    ASSERT_EQ(Callback::seen.size(), 1u);
    const tEcuData& d = Callback::seen[0];
    for (int i = 10; i < 16; ++i) EXPECT_EQ(field(d, i)[0], 0) << i;
    for (int i = 10; i < 16; ++i) EXPECT_EQ(field(ecuData, i)[0], 0) << i;
    EXPECT_EQ(fieldBytes(d, 4), expectedField(blocks[4], 4));
}

TEST_F(ModuleConnection, SecondConnectionLeavesNoTailOfTheFirst) {
    sim::Config first;
    first.family = sim::Family::F1C0;
    sim::Config second;
    second.family = sim::Family::F1J0;
    second.doors = 0x03;
    const auto longer = sim::identificationBlocks(first);
    const auto shorter = sim::identificationBlocks(second);
    bool someShorter = false;
    for (int i = 0; i < 16; ++i) someShorter |= shorter.at(i).size() < longer.at(i).size();
    ASSERT_TRUE(someShorter) << "the two modules must differ in some text's length";

    testpc::VirtualPc vpc(first);
    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);
    vpc.runUntil(vpc.now() + ms(3000));
    vpc.wireModule(second);
    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), 0);

    std::string deviations;
    EXPECT_EQ(countDeviations(vpc.module(), deviations), 0) << deviations;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fieldBytes(ecuData, i), expectedField(shorter[i], i)) << "field " << i;
}

using testpc::RefusingDevice;

struct PanelCase {
    const char* name;
    std::string reason;
    std::string secondLine;
};

void PrintTo(const PanelCase& row, std::ostream* os) { *os << row.name; }

class UnopenableDevice : public ModuleConnection, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(UnopenableDevice, ShowsWhyAndSendsNothing) {
    const PanelCase& c = GetParam();
    pc::startVirtualMachine();
    RefusingDevice::writes = 0;
    pc::useCom1(std::make_unique<RefusingDevice>(c.reason));
    pc::scriptKey(ms(50), 13);

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), -1);
    EXPECT_EQ(RefusingDevice::writes, 0);
    EXPECT_TRUE(pc::keyScriptEmpty());  // one key was waited for
    EXPECT_TRUE(screenShows("No se puede abrir el puerto serie")) << pc::screenDump();
    EXPECT_LE(c.secondLine.size(), 75u);
    EXPECT_TRUE(screenShows(c.secondLine)) << pc::screenDump();
    EXPECT_TRUE(screenShows("Pulse una tecla para volver")) << pc::screenDump();
    EXPECT_FALSE(screenShows("/dev/ttyUSB0: /dev/ttyUSB0")) << pc::screenDump();
    EXPECT_EQ(Callback::calls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnopenableDevice,
    ::testing::Values(
        PanelCase{"ReasonAsItIs", "permiso denegado (\xA8grupo dialout?)",
                  "/dev/ttyUSB0: permiso denegado (\xA8grupo dialout?)"},
        PanelCase{"DeviceNamedOnce", "/dev/ttyUSB0: ocupado por otro programa",
                  "/dev/ttyUSB0: ocupado por otro programa"},
        // Too long beside the device: on a line of its own, cut to the panel.
        PanelCase{"LongReasonOnALineOfItsOwn", std::string(100, 'x'), std::string(75, 'x')}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ModuleConnection, PortPanelIgnoresKeysTypedBeforeItAndTakesAnExtendedKeyWhole) {
    pc::startVirtualMachine();
    pc::useCom1(std::make_unique<RefusingDevice>("ocupado por otro programa"));
    pc::scriptKey(0, 'x');                 // typed before the panel came up
    pc::scriptExtendedKey(ms(700), 0x3B);  // F1: a zero and its scan code

    EXPECT_EQ(initECU(COMFORT_ADDRESS, LOGIN, Callback::run), -1);
    EXPECT_EQ(pc::eventClock().now(), ms(700));
    EXPECT_TRUE(pc::keyScriptEmpty()) << "the scan code was left for the main menu";
}

}  // namespace
