// EEPROM requests, the long coding store and the feature switch pair against
// the simulated module, each inside a whole connection: the request blocks as
// built and as the module received them, what is read and written where, and
// where a time-out or a block error stops an operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "include/vantaro.h"
#include "platform/machine.h"
#include "sim/kline_module.h"
#include "support/memory_link.h"
#include "support/virtual_pc.h"

namespace {

using Bytes = std::vector<unsigned char>;
using testpc::Writes;
using testpc::writesOf;

// ---- request blocks -----------------------------------------------------------

struct RequestCase {
    bool write;
    int address;
    int lengthOrValue;
    Bytes block;  // sendBuffer[0 .. L-1]
};

TEST(EepromRequests, BuildTheBlocksTheModuleReceives) {
    const std::vector<RequestCase> cases = {
        {false, 0x10B8, 1, {6, 0, 0x19, 0x01, 0x10, 0xB8}},
        {true, 0x2079, 0x5A, {7, 0, 0x1A, 0x01, 0x20, 0x79, 0x5A}},
        {false, 0xFF00, 8, {6, 0, 0x19, 0x08, 0xFF, 0x00}},
        {false, 0xFFFF, 3, {6, 0, 0x19, 0x03, 0xFF, 0xFF}},
        {false, 0x00FF, 1, {6, 0, 0x19, 0x01, 0x00, 0xFF}},
        {false, static_cast<short>(0xFF10), 1, {6, 0, 0x19, 0x01, 0xFF, 0x10}},  // from a short table
        {false, 0x1000, 0x108, {6, 0, 0x19, 0x08, 0x10, 0x00}},
        {true, 0x10B8, 0x1A5, {7, 0, 0x1A, 0x01, 0x10, 0xB8, 0xA5}},
    };
    testpc::VirtualPc vpc;
    std::vector<Bytes> built;
    std::size_t firstBlock = 0;
    testpc::runInConnection([&] {
        firstBlock = vpc.module().blocks().size();
        for (const RequestCase& c : cases) {
            if (c.write) {
                EXPECT_EQ(sendWriteEprom(c.address, c.lengthOrValue), 0);
                EXPECT_EQ(readBlock(epromBuffer, 0, TITLE_WRITE_ANSWER), 0);
            } else {
                EXPECT_EQ(sendReadEprom(c.address, c.lengthOrValue), 0);
                EXPECT_EQ(readBlock(epromBuffer, 0, TITLE_EEPROM_DATA), 0);
            }
            built.push_back(Bytes(sendBuffer, sendBuffer + c.block.size()));
        }
        return 0;
    });
    const auto& blocks = vpc.module().blocks();
    ASSERT_EQ(blocks.size(), firstBlock + cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(built[i], cases[i].block) << "case " << i;
        // On the line: the running counter in the counter slot, then 0x03.
        Bytes onLine = blocks[firstBlock + i].bytes;
        ASSERT_EQ(onLine.size(), cases[i].block.size() + 1);
        EXPECT_EQ(onLine.back(), 0x03);
        onLine[1] = 0;
        onLine.pop_back();
        EXPECT_EQ(onLine, cases[i].block) << "case " << i;
    }
    EXPECT_TRUE(vpc.module().deviations().empty());
    EXPECT_EQ(writesOf(vpc.module()), (Writes{{0x2079, 0x5A}, {0x10B8, 0xA5}}));
}

// ---- long coding ----------------------------------------------------------------

const short ROWS[3][3] = {{0x1010, 0x1020, 0x1030}, {0x1011, 0x1021, 0x1031}, {0x1012, 0x1022, 0x1032}};

// First copies 0x41, 0x42, 0x43; the other copies differ, so a read of the
// wrong copy shows.
void seedRows(sim::Module& m) {
    for (int i = 0; i < 3; ++i) {
        m.setEeprom(ROWS[i][0], static_cast<std::uint8_t>(0x41 + i));
        m.setEeprom(ROWS[i][1], 0xEE);
        m.setEeprom(ROWS[i][2], 0xDD);
    }
}

// Requests the module received after block `from`, as (title, data...).
std::vector<Bytes> requestsSince(const sim::Module& m, std::size_t from) {
    std::vector<Bytes> out;
    for (std::size_t i = from; i < m.blocks().size(); ++i) {
        const Bytes& b = m.blocks()[i].bytes;
        out.push_back(Bytes(b.begin() + 2, b.end() - 1));
    }
    return out;
}

Bytes readOf(int address, int count) {
    return {0x19, static_cast<unsigned char>(count), static_cast<unsigned char>(address >> 8),
            static_cast<unsigned char>(address & 0xFF)};
}

Bytes writeOf(int address, int value) {
    return {0x1A, 0x01, static_cast<unsigned char>(address >> 8), static_cast<unsigned char>(address & 0xFF),
            static_cast<unsigned char>(value)};
}

TEST(LongCodingStore, NoRowsExchangeNothing) {
    testpc::VirtualPc vpc;
    unsigned char conf[3] = {1, 2, 3}, orig[3] = {4, 5, 6};
    std::size_t before = 0, after = 0;
    testpc::runInConnection([&] {
        before = vpc.module().blocks().size();
        EXPECT_EQ(readLongCoding(ROWS, 0, conf), 0);
        EXPECT_EQ(saveLongCoding(ROWS, 0, conf, orig), 0);
        after = vpc.module().blocks().size();
        return 0;
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(Bytes(conf, conf + 3), (Bytes{1, 2, 3}));
}

TEST(LongCodingStore, ReadTakesTheFirstCopyOfEachRow) {
    testpc::VirtualPc vpc;
    seedRows(vpc.module());
    unsigned char conf[4] = {0, 0, 0, 0x77};
    std::size_t before = 0;
    const int result = testpc::runInConnection([&] {
        before = vpc.module().blocks().size();
        return readLongCoding(ROWS, 3, conf);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(conf, conf + 4), (Bytes{0x41, 0x42, 0x43, 0x77}));
    EXPECT_EQ(requestsSince(vpc.module(), before),
              (std::vector<Bytes>{readOf(0x1010, 1), readOf(0x1011, 1), readOf(0x1012, 1)}));
}

TEST(LongCodingStore, WrongTitleDoesNotStopTheReading) {
    sim::Config config;
    config.faults.wrongTitleBlock = 17 + 1;  // the answer for row 1
    testpc::VirtualPc vpc(config);
    seedRows(vpc.module());
    unsigned char conf[3] = {0, 0, 0};
    const int result = testpc::runInConnection([&] { return readLongCoding(ROWS, 3, conf); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(conf, conf + 3), (Bytes{0x41, 0x42, 0x43}));
}

TEST(LongCodingStore, SaveWritesOnlyChangedBytesToAllThreeCopiesInOrder) {
    testpc::VirtualPc vpc;
    unsigned char orig[3] = {0x41, 0x42, 0x43};
    unsigned char same[3] = {0x41, 0x42, 0x43};
    unsigned char changed[3] = {0x41, 0x42, 0x5A};
    std::size_t start = 0, afterSame = 0;
    int sameResult = -2;
    const int result = testpc::runInConnection([&] {
        start = vpc.module().blocks().size();
        sameResult = saveLongCoding(ROWS, 3, same, orig);
        afterSame = vpc.module().blocks().size();
        return saveLongCoding(ROWS, 3, changed, orig);
    });
    EXPECT_EQ(sameResult, 0);
    EXPECT_EQ(afterSame, start);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(requestsSince(vpc.module(), afterSame),
              (std::vector<Bytes>{writeOf(0x1012, 0x5A), writeOf(0x1022, 0x5A), writeOf(0x1032, 0x5A)}));
    EXPECT_EQ(writesOf(vpc.module()), (Writes{{0x1012, 0x5A}, {0x1022, 0x5A}, {0x1032, 0x5A}}));
    EXPECT_EQ(Bytes(orig, orig + 3), (Bytes{0x41, 0x42, 0x43}));
}

TEST(LongCodingStore, TimeOutStopsTheReadingAtOnce) {
    testpc::GatedPc gpc;
    sim::Module& module = gpc.gate->module();
    seedRows(module);
    gpc.gate->mute = [&] { return module.readRequests() >= 2; };  // row 1's answer never comes
    unsigned char conf[3] = {0x10, 0x11, 0x12};
    EXPECT_EQ(testpc::runInConnection([&] { return readLongCoding(ROWS, 3, conf); }), -1);
    EXPECT_EQ(Bytes(conf, conf + 3), (Bytes{0x41, 0x11, 0x12}));
    const Bytes sent = gpc.vpc->sentBytes(9600);
    const Bytes row2 = readOf(0x1012, 1);
    EXPECT_EQ(std::search(sent.begin(), sent.end(), row2.begin(), row2.end()), sent.end());
}

TEST(LongCodingStore, TimeOutStopsTheSaveBetweenCopies) {
    testpc::GatedPc gpc;
    sim::Module& module = gpc.gate->module();
    gpc.gate->mute = [&] { return module.writes().size() >= 2; };
    unsigned char orig[3] = {0x41, 0x42, 0x43};
    unsigned char conf[3] = {0x51, 0x42, 0x53};
    EXPECT_EQ(testpc::runInConnection([&] { return saveLongCoding(ROWS, 3, conf, orig); }), -1);
    // The first row's third copy and the third row were never written.
    EXPECT_EQ(writesOf(module), (Writes{{0x1010, 0x51}, {0x1020, 0x51}}));
    const Bytes sent = gpc.vpc->sentBytes(9600);
    for (const Bytes& w : {writeOf(0x1030, 0x51), writeOf(0x1012, 0x53)})
        EXPECT_EQ(std::search(sent.begin(), sent.end(), w.begin(), w.end()), sent.end());
}

// ---- feature switch pair --------------------------------------------------------

const int FEATURE = 0x10F0;

void seedFeature(sim::Module& m, unsigned char b) {
    for (int k = 0; k < 3; ++k) m.setEeprom(static_cast<std::uint16_t>(FEATURE + k), b);
}

struct GetCase {
    unsigned char b;
    int ena_byte, ena_mask, activeLow;
    int expected;
};

void PrintTo(const GetCase& c, std::ostream* os) {
    *os << "B=" << int(c.b) << " ena_byte=" << c.ena_byte << " ena_mask=" << c.ena_mask
        << " activeLow=" << c.activeLow;
}

class FeatureStatus : public ::testing::TestWithParam<GetCase> {};

TEST_P(FeatureStatus, DecidesFromTheFirstByte) {
    const GetCase& c = GetParam();
    testpc::VirtualPc vpc;
    seedFeature(vpc.module(), c.b);
    vpc.module().setEeprom(FEATURE + 2, 0x99);  // printed, not decided on
    const int result = testpc::runInConnection(
        [&] { return getActivationStatus(FEATURE, c.ena_byte, c.ena_mask, c.activeLow); });
    EXPECT_EQ(result, c.expected);
    char line[80];
    std::snprintf(line, sizeof line, "Datos: 0x10F0h=0x%02Xh 0x10F1=h0x%02Xh 0x10F2h=0x99h", c.b, c.b);
    EXPECT_TRUE(testpc::screenShows(line)) << pc::screenDump();
    EXPECT_EQ(Bytes(epromBuffer, epromBuffer + 3), (Bytes{c.b, c.b, 0x99}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FeatureStatus,
                         ::testing::Values(GetCase{0x0C, -1, 0x04, 0, 1}, GetCase{0x08, -1, 0x04, 0, 0},
                                           GetCase{0xFB, -1, 0xFB, 1, 1}, GetCase{0xFF, -1, 0xFB, 1, 0},
                                           GetCase{0x55, 0x55, 0, 0, 1}, GetCase{0x54, 0x55, 0, 0, 0},
                                           GetCase{0x55, 0x55, 0, 1, 1}));

TEST(FeatureStatusFailure, BlockErrorPrintsThenFailsAndTimeOutFailsSilently) {
    {
        sim::Config config;
        config.faults.wrongTitleBlock = 17;
        testpc::VirtualPc vpc(config);
        seedFeature(vpc.module(), 0x0C);
        EXPECT_EQ(testpc::runInConnection([&] { return getActivationStatus(FEATURE, -1, 0x04, 0); }), -1);
        EXPECT_TRUE(testpc::screenShows("Datos: 0x10F0h=0x0Ch"));
    }
    {
        testpc::GatedPc gpc;
        sim::Module& module = gpc.gate->module();
        gpc.gate->mute = [&] { return module.readRequests() >= 1; };
        EXPECT_EQ(testpc::runInConnection([&] { return getActivationStatus(FEATURE, -1, 0x04, 0); }), -1);
        EXPECT_FALSE(testpc::screenShows("Datos:"));
    }
}

struct SetCase {
    int newStatus, ena_byte, ena_mask, dis_byte, dis_mask, activeLow;
    unsigned char b;
    unsigned written;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << "newStatus=" << c.newStatus << " ena=" << c.ena_byte << "/" << c.ena_mask << " dis=" << c.dis_byte
        << "/" << c.dis_mask << " activeLow=" << c.activeLow << " B=" << int(c.b);
}

class FeatureSwitch : public ::testing::TestWithParam<SetCase> {};

TEST_P(FeatureSwitch, WritesTheNewByteToAllThreeCopies) {
    const SetCase& c = GetParam();
    testpc::VirtualPc vpc;
    seedFeature(vpc.module(), c.b);
    int setResult = 0;
    testpc::runInConnection([&] {
        getActivationStatus(FEATURE, c.ena_byte, c.ena_mask, c.activeLow);
        setResult = setActivationStatus(c.newStatus, FEATURE, c.ena_byte, c.ena_mask, c.dis_byte,
                                        c.dis_mask, c.activeLow);
        return 0;
    });
    EXPECT_EQ(writesOf(vpc.module()),
              (Writes{{FEATURE, c.written}, {FEATURE + 1, c.written}, {FEATURE + 2, c.written}}));
    EXPECT_EQ(epromBuffer[0], c.written);
    // The pair takes its write answers as acknowledges; the module answers
    // writes with 0xF9, which is a title error that stops nothing.
    EXPECT_EQ(setResult, RESULT_BAD_TITLE);
}

INSTANTIATE_TEST_SUITE_P(Cases, FeatureSwitch,
                         ::testing::Values(SetCase{1, -1, 0x04, -1, 0xFB, 0, 0x08, 0x0C},
                                           SetCase{0, -1, 0x04, -1, 0xFB, 0, 0x0C, 0x08},
                                           SetCase{1, -1, 0xFB, -1, 0x04, 1, 0x0C, 0x08},
                                           SetCase{0, -1, 0xFB, -1, 0x04, 1, 0x08, 0x0C},
                                           SetCase{1, 0x55, 0, 0x00, 0, 0, 0xA3, 0x55},
                                           SetCase{0, 0x55, 0, 0x00, 0, 0, 0xA3, 0x00}));

TEST(FeatureSwitchFailure, TimeOutStopsAfterTheFirstCopy) {
    testpc::GatedPc gpc;
    sim::Module& module = gpc.gate->module();
    gpc.gate->mute = [&] { return module.writes().size() >= 1; };
    epromBuffer[0] = 0x08;
    EXPECT_EQ(testpc::runInConnection([&] { return setActivationStatus(1, FEATURE, -1, 0x04, -1, 0xFB, 0); }),
              -1);
    EXPECT_EQ(writesOf(module), (Writes{{FEATURE, 0x0C}}));
}

}  // namespace
