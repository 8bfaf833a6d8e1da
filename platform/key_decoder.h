// The bytes a terminal sends for keys, as PC key codes: text in UTF-8, the
// control keys, and the escape sequences of the editing and function keys,
// those of the terminal's own description and the usual VT and xterm ones.
// An Escape alone is told from the start of a sequence by a short pause.
#pragma once

#include "common/time_units.h"
#include "platform/terminal.h"

namespace pc {

class KeyDecoder {
public:
    // How long a lone Escape waits for the rest of a sequence.
    static const common::Micros ESCAPE_PAUSE = 10000;

    // A sequence of the terminal's description: `bytes` is the key with PC
    // code `code` (a scan code when extended). The first one added for the
    // same bytes is kept, so the terminal's own come before the usual ones.
    void addSequence(const char* bytes, TerminalKey kind, int code);
    void addUsualSequences();
    // Bytes read from the terminal at time `now`.
    void feed(const unsigned char* bytes, int count, common::Micros now);
    // The next whole key by `now`; None while nothing is whole yet.
    TerminalKey next(int& code, common::Micros now);
    // When what is held becomes keys without more bytes (an Escape alone),
    // or common::Micros max when nothing waits for a pause.
    common::Micros deadline() const;
    // How many more bytes it can hold; feed drops the oldest beyond that.
    int room() const { return static_cast<int>(sizeof held_) - length_; }

private:
    struct Sequence {
        char bytes[12];
        int length;
        TerminalKey kind;
        int code;
    };
    enum class Match { None, Partial, Whole };
    Match match(int& used, TerminalKey& kind, int& code) const;
    void drop(int count);

    Sequence sequences_[80];
    int sequenceCount_ = 0;
    unsigned char held_[64];
    int length_ = 0;
    common::Micros lastByte_ = 0;
};

}  // namespace pc
