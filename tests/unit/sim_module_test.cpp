// The simulated cable and module, driven directly by a test host that plays
// the program byte by byte in virtual time: an event queue, a receive queue
// fed by toProgram, and the program's own pauses (1 ms before every byte,
// 30 ms before the key byte's complement, 60 ms before an acknowledge).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/event_queue.h"
#include "common/login_code.h"
#include "sim/kline_module.h"

namespace {

using sim::Micros;
using Bytes = std::vector<std::uint8_t>;

const Micros MS = 1000;
const Micros READ_LIMIT = 5000 * MS;

class TestHost : public sim::LineHost {
public:
    // A real host's clock reads later after a hand-over to the program than
    // before it, by however long the hand-over took; `handOver` is that
    // cost, seen by the module for the rest of the event that handed over.
    Micros handOver = 0;

    Micros now() override { return now_ + late_; }
    void at(Micros t, std::function<void()> fn) override {
        queue_.at(t < now_ ? now_ : t, std::move(fn));
    }
    void toProgram(std::uint8_t byte) override {
        received.push_back(byte);
        arrivals.push_back(now_);
        late_ = handOver;
    }

    // Runs every event due until `t`, and leaves the clock at `t`.
    void runTo(Micros t) {
        while (!queue_.empty() && queue_.nextTime() <= t) step();
        now_ = t;
    }
    // The next received byte, or -1 when none came within `limit`.
    int take(Micros limit = READ_LIMIT) {
        Micros deadline = now_ + limit;
        while (received.empty() && !queue_.empty() && queue_.nextTime() <= deadline) step();
        if (received.empty()) {
            now_ = deadline;
            return -1;
        }
        int b = received.front();
        received.pop_front();
        return b;
    }

    std::deque<std::uint8_t> received;
    std::vector<Micros> arrivals;

private:
    void step() {
        now_ = queue_.nextTime();
        queue_.runNext();
        late_ = 0;
    }
    Micros now_ = 0;
    Micros late_ = 0;
    common::EventQueue queue_;
};

// What a program may do differently from the good one, for the cases that
// the module has to notice.
struct Quirks {
    Micros bytePause = 1 * MS;
    Micros keyPause = 30 * MS;
    Micros ackPause = 60 * MS;
    long baud = 9600;
    int counterOffset = 0;     // added to the counter of the program's blocks
    long wrongComplementAt = -1;  // n-th complement the program sends (from 0)
};

// The program's side of the link, as the block layer does it: every read
// first drops the echo of the byte sent last.
class Program {
public:
    Program(TestHost& host, bool echo = true) : host_(host), echo_(echo) {}

    void attach(sim::LinePeer& peer) { peer_ = &peer; }

    void send(std::uint8_t b, long baud) {
        Micros done = host_.now() + sim::byteTime(baud);
        host_.at(done, [this, b, baud] { peer_->fromProgram(b, baud); });
        host_.runTo(done);
        echoPending_ = echo_;
    }
    void sendByte(std::uint8_t b) {
        host_.runTo(host_.now() + quirks.bytePause);
        send(b, quirks.baud);
    }
    int readByte() {
        if (echoPending_) {
            echoPending_ = false;
            if (host_.take() < 0) return -1;
        }
        return host_.take();
    }
    void complement(int b) {
        std::uint8_t c = static_cast<std::uint8_t>(0xFF - b);
        if (complementsSent_++ == quirks.wrongComplementAt) c ^= 0x10;
        sendByte(c);
    }

    // Wake-up to the key byte's complement; the module's three bytes.
    Bytes wakeUp() {
        send(0x46, 5);
        Bytes got;
        if (echoPending_) {
            echoPending_ = false;
            if (host_.take() != 0x46) return got;
        }
        for (int i = 0; i < 3; ++i) {
            int b = host_.take();
            if (b < 0) return got;
            got.push_back(static_cast<std::uint8_t>(b));
        }
        host_.runTo(host_.now() + quirks.keyPause);
        complement(got[2]);
        counter = 0;
        return got;
    }

    void sendBlock(std::uint8_t title, const Bytes& data = {}) {
        sendByte(static_cast<std::uint8_t>(3 + data.size()));
        readByte();
        counter = (counter + 1) & 0xFF;
        sendByte(static_cast<std::uint8_t>(counter + quirks.counterOffset));
        readByte();
        sendByte(title);
        readByte();
        for (std::uint8_t d : data) {
            sendByte(d);
            readByte();
        }
        sendByte(0x03);
        echoPending_ = echo_;
    }
    void ack(std::uint8_t title = 0x09) {
        host_.runTo(host_.now() + quirks.ackPause);
        sendBlock(title);
    }

    // A block as the program reads it: -1 when a byte did not come; else
    // the title, with the data in `data` (47 bytes at most, end byte unread
    // then) and the end byte in `end`.
    int readBlock(Bytes& data, int* end = nullptr) {
        data.clear();
        int len = readByte();
        if (len < 0) return -1;
        complement(len);
        counter = (counter + 1) & 0xFF;
        if (readByte() < 0) return -1;
        complement(counter);
        int title = readByte();
        if (title < 0) return -1;
        complement(title);
        int blockLen = 3;
        while (blockLen < 50) {
            int c = readByte();
            if (c < 0) return -1;
            if (blockLen < len) {
                ++blockLen;
                data.push_back(static_cast<std::uint8_t>(c));
                complement(c);
                continue;
            }
            if (end) *end = c;
            break;
        }
        return title;
    }

    // Wake-up, the sixteen identification blocks with the program's
    // answers, and the login with `code`, through the module's answer.
    std::vector<Bytes> connect(int code) {
        std::vector<Bytes> ident;
        if (wakeUp().size() != 3) return ident;
        for (int i = 0; i < 16; ++i) {
            Bytes data;
            if (readBlock(data) != 0xF6) return ident;
            ident.push_back(data);
            if (i == 15) break;
            bool groupEnd = i == 3 || i == 6 || i == 9 || i == 12;
            ack(groupEnd ? 0x00 : 0x09);
        }
        sendBlock(0x2B, {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code), 0x00,
                         0x00, 0xDE});
        Bytes answer;
        loginAnswer = readBlock(answer);
        return ident;
    }

    // One request on the program's turn and the module's answer.
    int request(std::uint8_t title, const Bytes& data, Bytes& answer) {
        sendBlock(title, data);
        return readBlock(answer);
    }
    int readEeprom(int count, std::uint16_t address, Bytes& answer) {
        return request(0x19,
                       {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                        static_cast<std::uint8_t>(address)},
                       answer);
    }
    int writeEeprom(std::uint16_t address, std::uint8_t value, Bytes& answer) {
        return request(0x1A,
                       {0x01, static_cast<std::uint8_t>(address >> 8),
                        static_cast<std::uint8_t>(address), value},
                       answer);
    }

    Quirks quirks;
    int counter = 0;
    int loginAnswer = -1;

private:
    TestHost& host_;
    sim::LinePeer* peer_ = nullptr;
    bool echo_;
    bool echoPending_ = false;
    long complementsSent_ = 0;
};

struct Rig {
    explicit Rig(sim::Config c = {}) : config(std::move(c)), program(host, config.cableEcho),
                                       module(config, host) {
        program.attach(module);
    }
    std::string deviationsText() const {
        std::string s;
        for (const auto& d : module.deviations()) s += d.what + "\n";
        return s;
    }
    sim::Config config;
    TestHost host;
    Program program;
    sim::Module module;
};

std::string tempPath(const char* name) {
    return std::string(testing::TempDir()) + "vantaro_sim_" + name + "_" +
           std::to_string(::getpid());
}

TEST(SimModule, GoodProgramRunsWholeConnectionWithoutDeviations) {
    Rig rig;
    Program& p = rig.program;
    std::vector<Bytes> ident = p.connect(common::DEFAULT_LOGIN_CODE);
    ASSERT_EQ(ident.size(), 16u) << rig.deviationsText();
    EXPECT_EQ(ident, sim::identificationBlocks(rig.config));
    EXPECT_EQ(p.loginAnswer, 0x09);
    EXPECT_TRUE(rig.module.loggedIn());
    EXPECT_TRUE(rig.module.linkUp());

    Bytes answer;
    for (int i = 0; i < 3; ++i) {
        p.ack();
        EXPECT_EQ(p.readBlock(answer), 0x09);
        EXPECT_TRUE(answer.empty());
    }
    // A read that wraps at the top of the address space.
    rig.module.setEeprom(0xFFFF, 0x12);
    rig.module.setEeprom(0x0000, 0x34);
    EXPECT_EQ(p.readEeprom(2, 0xFFFF, answer), 0xEF);
    EXPECT_EQ(answer, (Bytes{0x12, 0x34}));
    EXPECT_EQ(p.readEeprom(8, 0x1000, answer), 0xEF);
    EXPECT_EQ(answer, Bytes(rig.module.image().begin() + 0x1000, rig.module.image().begin() + 0x1008));
    EXPECT_EQ(p.writeEeprom(0x2079, 0x5A, answer), 0xF9);
    EXPECT_EQ(answer, (Bytes{0x01, 0x20, 0x79, 0x5A}));
    EXPECT_EQ(rig.module.eeprom(0x2079), 0x5A);
    ASSERT_EQ(rig.module.writes().size(), 1u);
    EXPECT_EQ(rig.module.writes()[0].address, 0x2079);
    EXPECT_EQ(rig.module.writes()[0].value, 0x5A);
    EXPECT_EQ(rig.module.readRequests(), 2);
    p.ack();
    EXPECT_EQ(p.readBlock(answer), 0x09);

    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
    EXPECT_EQ(rig.module.wakeups(), 1);

    // Counters run on from 1 in the module's blocks; the program's carry the next one.
    const auto& blocks = rig.module.blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().bytes, (Bytes{0x03, 0x02, 0x09, 0x03}));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].bytes[1], static_cast<std::uint8_t>(2 * i + 2)) << i;
    }

    // The program goes quiet: the module sleeps after its silence timeout.
    rig.host.runTo(rig.host.now() + rig.config.silenceTimeout + MS);
    EXPECT_FALSE(rig.module.linkUp());
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

// The module's pauses count from when its byte went to the program, not
// from when the hand-over returned: a slow write on a busy machine is not
// the program's short pause.
TEST(SimModule, ASlowHandOverIsNotTakenForAShortPauseOfTheProgram) {
    Rig rig;
    rig.host.handOver = 300;
    Program& p = rig.program;
    ASSERT_EQ(p.connect(common::DEFAULT_LOGIN_CODE).size(), 16u) << rig.deviationsText();
    Bytes answer;
    p.ack();
    EXPECT_EQ(p.readBlock(answer), 0x09);
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, WakeUpTimingAndBytes) {
    Rig rig;
    TestHost& h = rig.host;
    rig.program.send(0x46, 5);
    EXPECT_EQ(h.take(), 0x46);  // the echo, when the 2-second frame is complete
    EXPECT_EQ(h.now(), 2000 * MS);
    Micros bt = sim::byteTime(9600);
    EXPECT_EQ(h.take(), 0x55);
    EXPECT_EQ(h.now(), 2000 * MS + rig.config.latency.syncAfterAddress + bt);
    EXPECT_EQ(h.take(), 0x01);
    EXPECT_EQ(h.now(), 2000 * MS + rig.config.latency.syncAfterAddress + 2 * bt +
                           rig.config.latency.keyByte);
    EXPECT_EQ(h.take(), 0x8A);
    EXPECT_FALSE(rig.module.linkUp());
    h.runTo(h.now() + 31 * MS);
    rig.program.send(0x75, 9600);
    EXPECT_EQ(h.take(), 0x75);
    Micros complementDone = h.now();
    EXPECT_EQ(h.take(), 0x0F);  // the part number's block: 12 data bytes
    EXPECT_EQ(h.now(), complementDone + rig.config.latency.blockStart + bt);
    EXPECT_TRUE(rig.module.linkUp());
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

// The wake-up answer is on the host's clock when the module goes: it must
// not come (nor touch what the module was).
TEST(SimModule, EventsOfAModuleThatIsGoneDoNothing) {
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "module gone" : "module kept");
        TestHost host;
        auto module = std::make_unique<sim::Module>(sim::Config{}, host);
        module->fromProgram(0x46, 5);  // a whole 5-baud address, now
        host.runTo(10 * MS);            // the answer is 60 ms away
        if (gone) module.reset();
        host.runTo(10000 * MS);
        EXPECT_EQ(Bytes(host.received.begin(), host.received.end()),
                  gone ? Bytes{0x46} : (Bytes{0x46, 0x55, 0x01, 0x8A}));
    }
}

TEST(SimModule, SleepingModuleTakesOnlyTheAddressAtFiveBaud) {
    Rig rig;
    rig.program.send(0x46, 9600);
    rig.program.send(0x47, 5);
    EXPECT_EQ(rig.host.take(50 * MS), 0x46);  // echoes only
    EXPECT_EQ(rig.host.take(50 * MS), 0x47);
    EXPECT_EQ(rig.host.take(3000 * MS), -1);
    EXPECT_EQ(rig.module.wakeups(), 0);
    ASSERT_EQ(rig.module.deviations().size(), 2u);
    EXPECT_NE(rig.module.deviations()[0].what.find("sleeps"), std::string::npos);
    EXPECT_EQ(rig.module.deviations()[1].bytePosition, 1);
}

// A program that breaks one rule after the wake-up; the module records it.
struct WrongProgram {
    const char* name;
    std::function<void(Quirks&)> quirk;
    const char* expected;  // part of the deviation's text
};

TEST(SimModule, WrongProgramIsRecorded) {
    const WrongProgram cases[] = {
        {"wrong complement", [](Quirks& q) { q.wrongComplementAt = 2; }, "complement 0xEE instead of 0xFE"},
        {"wrong counter", [](Quirks& q) { q.counterOffset = 1; }, "block counter 0x03 instead of 0x02"},
        {"short byte pause", [](Quirks& q) { q.bytePause = 500; }, "pause shorter than 1 ms"},
        {"short key pause", [](Quirks& q) { q.keyPause = 20 * MS; }, "pause shorter than 30 ms"},
        {"wrong speed", [](Quirks& q) { q.baud = 10400; }, "byte at 10400 baud, 9600 expected"},
        {"early acknowledge", [](Quirks& q) { q.ackPause = 50 * MS; }, "pause shorter than 61 ms before an acknowledge"},
    };
    for (const WrongProgram& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.quirk(rig.program.quirks);
        Bytes data;
        rig.program.wakeUp();
        rig.program.readBlock(data);
        rig.program.ack();
        rig.program.readBlock(data);
        ASSERT_FALSE(rig.module.deviations().empty());
        EXPECT_NE(rig.deviationsText().find(c.expected), std::string::npos) << rig.deviationsText();
    }
}

TEST(SimModule, WrongComplementStopsTheBlockUntilSilenceDropsTheLink) {
    Rig rig;
    rig.program.quirks.wrongComplementAt = 1;  // the first block's length byte
    rig.program.wakeUp();
    EXPECT_EQ(rig.program.readByte(), 0x0F);
    rig.program.complement(0x0F);
    EXPECT_EQ(rig.program.readByte(), -1);  // no counter byte follows
    EXPECT_FALSE(rig.module.linkUp());
    ASSERT_EQ(rig.module.deviations().size(), 1u);
    EXPECT_EQ(rig.module.deviations()[0].what, "complement 0xE0 instead of 0xF0");
}

TEST(SimModule, WrongKeyComplementSendsTheModuleBackToSleep) {
    Rig rig;
    rig.program.send(0x46, 5);
    for (int i = 0; i < 4; ++i) rig.host.take();
    rig.host.runTo(rig.host.now() + 31 * MS);
    rig.program.send(0x74, 9600);
    EXPECT_EQ(rig.host.take(), 0x74);
    EXPECT_EQ(rig.host.take(), -1);
    EXPECT_FALSE(rig.module.linkUp());
    EXPECT_NE(rig.deviationsText().find("key byte complement 0x74 instead of 0x75"),
              std::string::npos);
    // A new address wakes it again.
    EXPECT_EQ(rig.program.wakeUp().size(), 3u);
    EXPECT_EQ(rig.module.wakeups(), 2);
}

TEST(SimModule, WrongLoginRefusesEepromRequests) {
    Rig rig;
    ASSERT_EQ(rig.program.connect(12345).size(), 16u);
    EXPECT_EQ(rig.program.loginAnswer, 0x09);
    EXPECT_FALSE(rig.module.loggedIn());
    Bytes answer;
    EXPECT_EQ(rig.program.readEeprom(8, 0x1000, answer), 0x0A);
    EXPECT_TRUE(answer.empty());
    std::uint8_t before = rig.module.eeprom(0x2079);
    EXPECT_EQ(rig.program.writeEeprom(0x2079, static_cast<std::uint8_t>(before + 1), answer), 0x0A);
    EXPECT_EQ(rig.module.eeprom(0x2079), before);
    EXPECT_TRUE(rig.module.writes().empty());
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, RequestsTheModuleCannotServeGetARefusal) {
    Rig rig;
    ASSERT_EQ(rig.program.connect(common::DEFAULT_LOGIN_CODE).size(), 16u);
    Bytes answer;
    EXPECT_EQ(rig.program.readEeprom(0, 0x1000, answer), 0x0A);
    EXPECT_EQ(rig.program.readEeprom(47, 0x1000, answer), 0x0A);
    EXPECT_EQ(rig.program.readEeprom(46, 0x1000, answer), 0xEF);
    EXPECT_EQ(answer.size(), 46u);
    EXPECT_EQ(rig.program.request(0x1A, {0x02, 0x20, 0x79, 0x00, 0x00}, answer), 0x0A);
    EXPECT_EQ(rig.program.request(0x00, {}, answer), 0x0A);  // identification is over
    EXPECT_EQ(rig.program.request(0x42, {0x01}, answer), 0x0A);
    EXPECT_TRUE(rig.module.writes().empty());
    // 0x06 ends the link without an answer.
    rig.program.sendBlock(0x06);
    EXPECT_EQ(rig.program.readByte(), -1);
    EXPECT_FALSE(rig.module.linkUp());
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, AcknowledgeAtTheEndOfAGroupPausesIdentification) {
    Rig rig;
    Program& p = rig.program;
    p.wakeUp();
    Bytes data;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(p.readBlock(data), 0xF6);
        if (i < 3) p.ack();
    }
    p.ack();  // instead of 0x00 after the fourth block
    EXPECT_EQ(p.readBlock(data), 0x09);
    p.ack();
    EXPECT_EQ(p.readBlock(data), 0x09);
    p.ack(0x00);  // the next group at a later turn
    EXPECT_EQ(p.readBlock(data), 0xF6);
    EXPECT_EQ(data, sim::identificationBlocks(rig.config)[4]);
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, AddressWhileAwakeStartsAFreshLink) {
    sim::Config c;
    c.silenceTimeout = 5000 * MS;  // longer than the 2-second address frame
    Rig rig(c);
    ASSERT_EQ(rig.program.connect(common::DEFAULT_LOGIN_CODE).size(), 16u);
    EXPECT_TRUE(rig.module.loggedIn());
    EXPECT_EQ(rig.program.connect(4711).size(), 16u);  // counters from 1 again
    EXPECT_EQ(rig.module.wakeups(), 2);
    EXPECT_FALSE(rig.module.loggedIn());
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, SilenceInsideAProgramBlockDropsTheLink) {
    Rig rig;
    Program& p = rig.program;
    ASSERT_EQ(p.connect(common::DEFAULT_LOGIN_CODE).size(), 16u);
    p.sendByte(0x03);  // a block's length byte, then nothing
    EXPECT_EQ(p.readByte(), 0xFC);
    rig.host.runTo(rig.host.now() + rig.config.silenceTimeout + MS);
    EXPECT_FALSE(rig.module.linkUp());
    EXPECT_NE(rig.deviationsText().find("no next byte of the program's block"), std::string::npos);
}

TEST(SimModule, IdentificationTexts) {
    sim::Config c;
    auto blocks = sim::identificationBlocks(c);
    ASSERT_EQ(blocks.size(), 16u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_LE(blocks[i].size(), 46u);
        if (i == 3) continue;
        for (std::uint8_t b : blocks[i]) EXPECT_LT(b, 0x80) << i;
    }
    EXPECT_EQ(std::string(blocks[0].begin(), blocks[0].end()), "1C0959799C  ");
    EXPECT_LE(blocks[1].size() + blocks[2].size(), 24u);
    const Bytes& bin = blocks[3];
    EXPECT_EQ(bin[1] * 128 + bin[2] / 2, 259);
    EXPECT_EQ(bin[3] * 256 + bin[4], 1234);

    // Door presence as the program judges it: the first field of each group.
    auto present = [](const std::vector<Bytes>& b, int door) {
        const Bytes& f = b[4 + 3 * door];
        return !f.empty() && f[0] != 'S';
    };
    for (unsigned mask : {0x0u, 0x5u, 0xAu, 0xFu}) {
        c.doors = mask;
        auto b = sim::identificationBlocks(c);
        for (int door = 0; door < 4; ++door) {
            EXPECT_EQ(present(b, door), ((mask >> door) & 1u) != 0) << mask << " " << door;
        }
    }
    c.doors = 0xF;
    c.rearDoorsByPartNumber = true;
    c.family = sim::Family::F1J0;
    auto b = sim::identificationBlocks(c);
    EXPECT_EQ(std::string(b[0].begin(), b[0].end()), "1J0959799AJ ");
    EXPECT_EQ(b[10], b[0]);
}

TEST(SimModule, DefaultEepromHoldsAgreeingLongCodingCopies) {
    struct Table {
        sim::Family family;
        int rows;
        std::function<int(int, int)> address;  // row, copy
    };
    std::vector<Table> tables = {
        {sim::Family::F1C0, 8, [](int k, int c) { return 0x1100 + 3 * k + c; }},
        {sim::Family::F1J0, 6, [](int k, int c) { return 0x10B8 + 6 * c + k; }},
    };
    for (int base : {0x2000, 0x3000, 0x4000, 0x5000}) {
        for (sim::Family f : {sim::Family::F1C0, sim::Family::F1J0}) {
            tables.push_back({f, 10, [base](int k, int c) { return base + 0x1F + 0x2D * c + k; }});
        }
    }
    bool doorFF = false;
    for (const Table& t : tables) {
        sim::Eeprom e = sim::defaultEeprom(t.family);
        EXPECT_EQ(e, sim::defaultEeprom(t.family));
        std::vector<int> values;
        for (int k = 0; k < t.rows; ++k) {
            int v = e[t.address(k, 0)];
            EXPECT_EQ(e[t.address(k, 1)], v) << std::hex << t.address(k, 1);
            EXPECT_EQ(e[t.address(k, 2)], v) << std::hex << t.address(k, 2);
            values.push_back(v);
            if (t.rows == 10 && v == 0xFF) doorFF = true;
        }
        EXPECT_NE(std::count(values.begin(), values.end(), values[0]), t.rows);
    }
    EXPECT_TRUE(doorFF);
    sim::Eeprom e = sim::defaultEeprom(sim::Family::F1C0);
    EXPECT_EQ(e[0x0FFF], 0xFF);
    EXPECT_EQ(e[0x1200], 0xFF);
    EXPECT_EQ(e[0x6000], 0xFF);
    long ff = std::count(e.begin() + 0x1000, e.begin() + 0x1200, 0xFF);
    EXPECT_LT(ff, 20);  // the windows hold data, not erased cells
}

// The program's wake-up and first readBlock against a module with one fault.
struct FaultRun {
    std::unique_ptr<Rig> rig;
    Bytes data;
    int title = 0;  // what readBlock gave; -2: the wake-up failed
    int end = -1;   // the end byte readBlock stored; -1: none read
};

FaultRun runWithFault(const sim::Faults& faults) {
    sim::Config c;
    c.faults = faults;
    FaultRun run;
    run.rig = std::make_unique<Rig>(c);
    if (run.rig->program.wakeUp().size() != 3) {
        run.title = -2;
        return run;
    }
    run.title = run.rig->program.readBlock(run.data, &run.end);
    return run;
}

// Byte positions of the module's bytes from 0: 0x55, 0x01, 0x8A, then the
// first block: 0 length, 1 counter, 2 title ... The program plays along
// and the test looks at what it got.
TEST(SimModule, Faults) {
    const Bytes part = sim::identificationBlocks(sim::Config{})[0];
    const int ANY = -3;  // not looked at
    const struct {
        const char* what;
        sim::Faults faults;
        int title;
        bool partNumber;  // the data are the part number block's
        int end;
        int linkUp;      // 0, 1, ANY
        int deviations;  // of the module's protocol checker
    } cases[] = {
        {"silent from the first block's title", {.silentFromByte = 5}, -1, false, ANY, 0, ANY},
        // The program does not look at the key bytes' values.
        {"first key byte corrupted", {.corruptByte = 1}, 0xF6, true, 0x03, ANY, ANY},
        {"first block's title corrupted", {.corruptByte = 5}, 0x09, true, 0x03, ANY, 0},
        {"wrong title", {.wrongTitleBlock = 0, .wrongTitle = 0x0A}, 0x0A, true, 0x03, ANY, ANY},
        {"bad end byte", {.badEndBlock = 0}, 0xF6, true, 0x04, ANY, ANY},
        {"no wake-up", {.noWakeup = true}, -2, false, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FaultRun run = runWithFault(c.faults);
        EXPECT_EQ(run.title, c.title);
        if (c.partNumber) {
            EXPECT_EQ(run.data, part);
        }
        if (c.end != ANY) {
            EXPECT_EQ(run.end, c.end);
        }
        if (c.linkUp != ANY) {
            EXPECT_EQ(run.rig->module.linkUp(), c.linkUp == 1);
        }
        if (c.deviations != ANY) {
            EXPECT_EQ(run.rig->module.deviations().size(), std::size_t(c.deviations))
                << run.rig->deviationsText();
        }
    }
    EXPECT_EQ(runWithFault({.noWakeup = true}).rig->module.wakeups(), 0);
}

TEST(SimModule, OversizeBlockSendsFewerBytesAndTheLinkGoesOn) {
    FaultRun run = runWithFault({.oversizeBlock = 0});
    Rig& rig = *run.rig;
    EXPECT_EQ(run.title, 0xF6);
    ASSERT_EQ(run.data.size(), 47u);
    EXPECT_EQ(Bytes(run.data.begin(), run.data.begin() + 12),
              sim::identificationBlocks(sim::Config{})[0]);
    EXPECT_EQ(run.end, -1);  // the program read no end byte
    // The module waits for the program as usual and answers its next block's
    // first byte (behind the echo the program left unread after the last data byte).
    rig.host.runTo(rig.host.now() + 60 * MS);
    rig.program.sendByte(0x03);
    EXPECT_EQ(rig.host.take(), 0xFF - run.data.back());
    EXPECT_EQ(rig.host.take(), 0x03);
    EXPECT_EQ(rig.host.take(), 0xFC);
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, CableWithoutEchoLeavesOnlyTheModulesBytes) {
    sim::Config c;
    c.cableEcho = false;
    Rig rig(c);
    EXPECT_EQ(rig.program.wakeUp(), (Bytes{0x55, 0x01, 0x8A}));
    Bytes data;
    EXPECT_EQ(rig.program.readBlock(data), 0xF6);
    EXPECT_TRUE(rig.module.deviations().empty()) << rig.deviationsText();
}

TEST(SimModule, EepromFileIsCreatedLoadedAndWrittenThrough) {
    std::string path = tempPath("eeprom");
    std::remove(path.c_str());
    sim::Config c;
    c.eepromFile = path;
    {
        Rig rig(c);
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 65536u);
        sim::Eeprom def = sim::defaultEeprom(c.family);
        EXPECT_TRUE(std::equal(def.begin(), def.end(), reinterpret_cast<unsigned char*>(bytes.data())));
        ASSERT_EQ(rig.program.connect(common::DEFAULT_LOGIN_CODE).size(), 16u);
        Bytes answer;
        ASSERT_EQ(rig.program.writeEeprom(0x1101, 0xA5, answer), 0xF9);
        // On disk as soon as it is acknowledged, while the module still runs.
        std::ifstream again(path, std::ios::binary);
        again.seekg(0x1101);
        EXPECT_EQ(again.get(), 0xA5);
    }
    {
        Rig rig(c);  // loaded, not recreated
        EXPECT_EQ(rig.module.eeprom(0x1101), 0xA5);
        EXPECT_EQ(rig.module.eeprom(0x1100), sim::defaultEeprom(c.family)[0x1100]);
    }
    {
        std::ofstream shorter(path, std::ios::binary | std::ios::trunc);
        shorter << "short";
    }
    TestHost host;
    try {
        sim::Module m(c, host);
        ADD_FAILURE() << "an image of 5 bytes was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("65536"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    std::remove(path.c_str());
}

TEST(SimModule, TraceHasOneLinePerByteAndBlockLines) {
    std::string path = tempPath("trace");
    sim::Config c;
    c.traceFile = path;
    {
        Rig rig(c);
        rig.program.wakeUp();
        Bytes data;
        rig.program.readBlock(data);
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::remove(path.c_str());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "      2000.000 >     5 46");
    EXPECT_EQ(lines[1], "      2000.000 =     5 46");
    EXPECT_NE(lines[3].find(" <  9600 55"), std::string::npos) << lines[3];
    bool blockLine = false;
    for (const std::string& l : lines) {
        blockLine = blockLine ||
                    l.find("| module block: counter 01 title F6, 12 data bytes") != std::string::npos;
    }
    EXPECT_TRUE(blockLine);
}

TEST(SimModule, Options) {
    struct Row {
        const char* name;
        const char* value;  // nullptr: none given
        bool ok;
    };
    const Row rows[] = {
        {"family", "1J0", true},
        {"family", "1X0", false},
        {"doors", "5", true},
        {"doors", "16", false},
        {"doors", nullptr, false},
        {"rear-by-part-number", nullptr, true},
        {"sim-login", "4711", true},
        {"sim-login", "70000", false},
        {"silence", "250", true},
        {"latency", "blockStart=5000", true},
        {"latency", "blockstart=5000", false},
        {"eeprom", "x.bin", true},
        {"sim-trace", "t.txt", true},
        {"fault", "corrupt=7", true},
        {"fault", "oversize", false},
        {"fault", "no-wakeup", true},
        {"fault", "lose-write=0x1101", true},
        {"fault", "refuse-read", false},
        {"no-echo", nullptr, true},
        {"login", "1234", false},
        {"port", "/dev/ttyUSB0", false},
    };
    for (const Row& r : rows) {
        sim::Config c;
        std::string error;
        bool ok = sim::setSimOption(r.name, r.value, c, error);
        SCOPED_TRACE(std::string(r.name) + " " + (r.value ? r.value : "(none)"));
        EXPECT_EQ(ok, r.ok);
        EXPECT_EQ(error.empty(), r.ok) << error;
    }
    // The getopt table says which take a value, as setting them does.
    for (int k = 0; k < sim::SIM_OPTION_COUNT; ++k) {
        sim::Config c;
        std::string error;
        SCOPED_TRACE(sim::SIM_OPTIONS[k].name);
        EXPECT_EQ(sim::setSimOption(sim::SIM_OPTIONS[k].name, nullptr, c, error),
                  !sim::SIM_OPTIONS[k].takesValue);
        EXPECT_NE(sim::simOptionsHelp().find(std::string("--") + sim::SIM_OPTIONS[k].name),
                  std::string::npos);
    }
    // The values land where the module reads them.
    const std::pair<const char*, const char*> given[] = {
        {"family", "1J0"},   {"doors", "0x3"},  {"sim-login", "4711"},
        {"silence", "250"},  {"latency", "complement=2500"},
        {"fault", "wrong-title=3"}, {"no-echo", nullptr}};
    sim::Config c;
    for (const auto& [name, value] : given) {
        std::string error;
        ASSERT_TRUE(sim::setSimOption(name, value, c, error)) << name << ": " << error;
    }
    EXPECT_EQ(c.family, sim::Family::F1J0);
    EXPECT_EQ(c.doors, 3u);
    EXPECT_EQ(c.loginCode, 4711);
    EXPECT_EQ(c.silenceTimeout, 250 * MS);
    EXPECT_EQ(c.latency.complement, 2500);
    EXPECT_EQ(c.faults.wrongTitleBlock, 3);
    EXPECT_FALSE(c.cableEcho);
}

}  // namespace
