// The traffic trace of whole connections, read back and held against what
// the simulated line carried: every byte in both directions with its time,
// direction and rate, every block's start and its result, and the login
// code's bytes (with their echoes and complements) nowhere in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/virtual_pc.h"

namespace {

// Distinctive bytes: neither they nor their complements (0xED, 0xCB) occur
// elsewhere in the login block.
const int LOGIN = 0x1234;

struct ByteLine {
    double ms;
    char direction;    // '>' sent, '<' received
    std::string byte;  // two hex digits, or "**"
    long baud;
};

struct Mark {
    std::size_t beforeByte;  // index into the byte lines where it stands
    std::string text;        // "block sent", "block received", "block end: result N"
};

struct Trace {
    std::vector<ByteLine> bytes;
    std::vector<Mark> marks;
};

Trace readTrace(const std::string& path) {
    Trace t;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    if (!f) return t;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        if (s.empty() || s[0] == '#') continue;
        std::istringstream in(s);
        double ms = 0;
        std::string field;
        in >> ms >> field;
        if (field == "--") {
            std::string rest;
            std::getline(in, rest);
            t.marks.push_back({t.bytes.size(), rest.substr(1)});
        } else {
            ByteLine b{ms, field.empty() ? '?' : field[0], "", 0};
            in >> b.byte >> b.baud;
            EXPECT_TRUE(in && (field == ">" || field == "<")) << "malformed line: " << s;
            t.bytes.push_back(b);
        }
    }
    std::fclose(f);
    std::remove(path.c_str());
    return t;
}

std::string hex(unsigned char b) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

int calls = 0;
int stopAt = 0;

// Each call but the last reads a long coding byte: EEPROM requests in the
// middle of the keep-alive cycles.
int readingCallback(tEcuData) {
    if (++calls >= stopAt) return -1;
    sendReadEprom(0x1100, 1);
    readBlock(epromBuffer, 0, TITLE_EEPROM_DATA);
    return 0;
}

class LineTrace : public ::testing::Test {
protected:
    void SetUp() override {
        calls = 0;
        path = ::testing::TempDir() + "vantaro_line_trace.txt";
        config.loginCode = LOGIN;
    }
    int connect() {
        std::string error;
        EXPECT_TRUE(pc::openLineTrace(path, error)) << error;
        int result = initECU(COMFORT_ADDRESS, LOGIN, readingCallback);
        pc::closeLineTrace();
        return result;
    }
    sim::Config config;
    std::string path;
};

TEST_F(LineTrace, EveryByteOfAConnectionIsThereWithTimeDirectionAndRateAndTheCodeIsMasked) {
    testpc::VirtualPc vpc(config);
    stopAt = 4;
    EXPECT_EQ(connect(), 0);
    ASSERT_TRUE(vpc.module().loggedIn());
    Trace t = readTrace(path);

    // The login block: the one sent block whose third byte sent is 0x2B.
    std::size_t loginFirst = 0, loginEnd = 0;
    for (std::size_t m = 0; m + 1 < t.marks.size(); ++m) {
        if (t.marks[m].text != "block sent") continue;
        int sentSoFar = 0;
        for (std::size_t i = t.marks[m].beforeByte; i < t.marks[m + 1].beforeByte; ++i) {
            if (t.bytes[i].direction == '>' && ++sentSoFar == 3 && t.bytes[i].byte == "2B") {
                loginFirst = t.marks[m].beforeByte;
                loginEnd = t.marks[m + 1].beforeByte;
            }
        }
    }

    // Sent and received bytes, each direction in its own order, against the line.
    std::size_t s = 0, r = 0;
    int maskedSent = 0, maskedReceived = 0;
    for (std::size_t i = 0; i < t.bytes.size(); ++i) {
        const ByteLine& b = t.bytes[i];
        const bool inLogin = i >= loginFirst && i < loginEnd;
        if (b.direction == '>') {
            ASSERT_LT(s, vpc.sent().size()) << "line " << i;
            const auto& w = vpc.sent()[s];
            EXPECT_EQ(b.baud, w.baud) << "sent byte " << s;
            EXPECT_NEAR(b.ms, vpc.sentStart(s) / 1000.0, 0.0011) << "sent byte " << s;
            if (b.byte == "**") {
                EXPECT_TRUE(inLogin) << "sent byte " << s;
                EXPECT_TRUE(w.byte == 0x12 || w.byte == 0x34) << "sent byte " << s;
                ++maskedSent;
            } else {
                EXPECT_EQ(b.byte, hex(w.byte)) << "sent byte " << s;
            }
            ++s;
        } else {
            ASSERT_LT(r, vpc.received().size()) << "line " << i;
            const auto& w = vpc.received()[r];
            EXPECT_EQ(b.baud, w.baud) << "received byte " << r;
            EXPECT_NEAR(b.ms, w.t / 1000.0, 0.0011) << "received byte " << r;
            if (b.byte == "**") {
                EXPECT_TRUE(inLogin) << "received byte " << r;
                ++maskedReceived;
            } else {
                EXPECT_EQ(b.byte, hex(w.byte)) << "received byte " << r;
            }
            ++r;
        }
        if (inLogin) {
            for (const char* secret : {"12", "34", "ED", "CB"})
                EXPECT_NE(b.byte, secret) << "the login code shows in line " << i;
        }
    }
    EXPECT_EQ(s, vpc.sent().size());
    EXPECT_EQ(r, vpc.received().size());
    ASSERT_GT(loginEnd, loginFirst) << "no login block in the trace";
    EXPECT_EQ(maskedSent, 2);
    EXPECT_EQ(maskedReceived, 4);  // each code byte's echo and complement

    // Blocks: every block the module took is marked where it began, and
    // every mark of a start is followed by its end before the next start.
    int sentMarks = 0, receivedMarks = 0, ends = 0;
    bool open = false;
    for (const Mark& m : t.marks) {
        if (m.text == "block sent" || m.text == "block received") {
            EXPECT_FALSE(open) << "a block began before the last one ended, at " << m.beforeByte;
            open = true;
            (m.text == "block sent" ? sentMarks : receivedMarks)++;
        } else {
            EXPECT_EQ(m.text, "block end: result 0");
            EXPECT_TRUE(open);
            open = false;
            ++ends;
        }
    }
    EXPECT_EQ(sentMarks, static_cast<int>(vpc.module().blocks().size()));
    // Sixteen identification blocks and the answer to the login, then for
    // each call but the last a read answer and the acknowledge after it.
    EXPECT_EQ(receivedMarks, 17 + 2 * (stopAt - 1));
    EXPECT_EQ(ends, sentMarks + receivedMarks);
}

TEST_F(LineTrace, ABlockCutShortByASilentModuleEndsWithResultMinusOne) {
    // Silent a few keep-alive cycles after the login.
    config.faults.silentFromByte = 700;
    testpc::VirtualPc vpc(config);
    stopAt = 1000;
    EXPECT_EQ(connect(), -1);
    EXPECT_TRUE(vpc.module().loggedIn());
    EXPECT_GT(calls, 1);
    Trace t = readTrace(path);
    ASSERT_FALSE(t.marks.empty());
    EXPECT_EQ(t.marks.back().text, "block end: result -1");
    // Received blocks end well until the module fell silent, then only by
    // time-out; a sent block reports 0 whatever came back.
    bool silent = false, receiving = false;
    for (std::size_t m = 0; m < t.marks.size(); ++m) {
        const std::string& text = t.marks[m].text;
        if (text == "block sent" || text == "block received") {
            receiving = text == "block received";
            continue;
        }
        if (!receiving) {
            EXPECT_EQ(text, "block end: result 0") << "mark " << m;
            continue;
        }
        silent = silent || text != "block end: result 0";
        EXPECT_EQ(text, silent ? "block end: result -1" : "block end: result 0") << "mark " << m;
    }
    std::size_t received = 0;
    for (const auto& b : t.bytes) received += b.direction == '<';
    EXPECT_EQ(received, vpc.received().size());
}

}  // namespace
