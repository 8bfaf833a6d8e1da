// The terminal's bytes as PC keys: sequences whole or in pieces, an Escape
// alone told by its pause, keys the PC keyboard does not have dropped whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.h"

namespace {

using pc::KeyDecoder;
using pc::TerminalKey;

// The keys as getch codes (an extended key as 0 and its scan code) after
// feeding each piece at its time; then what a pause of the Escape's length
// makes of what is held.
std::string decode(const std::vector<std::string>& pieces, bool pauseAfter = true) {
    KeyDecoder d;
    d.addSequence("\x1b[25~", TerminalKey::Extended, 0x44);  // the terminal's own F10
    d.addUsualSequences();
    std::string codes;
    common::Micros t = 0;
    auto take = [&] {
        int code = 0;
        for (TerminalKey k; (k = d.next(code, t)) != TerminalKey::None;) {
            if (k == TerminalKey::Extended) codes += '\0';
            codes += static_cast<char>(code);
        }
    };
    for (const std::string& p : pieces) {
        d.feed(reinterpret_cast<const unsigned char*>(p.data()), static_cast<int>(p.size()), t);
        take();
        t += 1000;
    }
    if (pauseAfter) {
        t += KeyDecoder::ESCAPE_PAUSE;
        take();
    }
    return codes;
}

TEST(KeyDecoder, Sequences) {
    struct Case {
        std::vector<std::string> pieces;
        std::string codes;
        const char* what;
    };
    const Case cases[] = {
        {{"ab\r"}, "ab\r", "text and Enter"},
        {{"\x1b[A\x1bOB"}, std::string("\0\x48\0\x50", 4), "both cursor-key modes"},
        {{"\x1b[", "2", "1~"}, std::string("\0\x44", 2), "a sequence in three pieces"},
        {{"\x1b[25~"}, std::string("\0\x44", 2), "the terminal's own sequence"},
        {{"\x1b[1;5Ax"}, "x", "Ctrl-Up, which the PC has not, dropped whole"},
        {{"\x1b"}, "\x1b", "Escape alone, after its pause"},
        {{"\x1bx"}, "\x1bx", "Alt-x: Escape, then x"},
        {{"\x1b", "\x1b"}, "\x1b\x1b", "two Escapes"},
        {{"\xC3", "\xB1"}, "\xA4", "n with tilde in two pieces"},
        {{"\xE2\x99\xAA" "a"}, "a", "the shape of Enter is no key"},
        {{"\x7f\b"}, "\b\b", "both Backspaces"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.pieces), c.codes) << c.what;
}

TEST(KeyDecoder, AnEscapeWaitsForItsPauseOnly) {
    EXPECT_EQ(decode({"\x1b"}, false), "") << "taken for a sequence's start too soon";
    KeyDecoder d;
    d.addUsualSequences();
    const unsigned char esc = 0x1b;
    d.feed(&esc, 1, 5000);
    EXPECT_EQ(d.deadline(), 5000 + KeyDecoder::ESCAPE_PAUSE);
}

}  // namespace
