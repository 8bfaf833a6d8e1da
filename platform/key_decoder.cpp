#include "platform/key_decoder.h"

#include <cstring>
#include <limits>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/typed_character.h"

namespace pc {
namespace {

struct Usual {
    const char* bytes;
    TerminalKey kind;
    int code;
};

const TerminalKey X = TerminalKey::Extended;

// Both cursor-key modes of VT terminals, xterm's and rxvt's editing keys,
// the Linux console's F1 to F5.
const Usual USUAL[] = {
    {"\x1b[A", X, scan::UP},       {"\x1bOA", X, scan::UP},       {"\x1b[B", X, scan::DOWN},
    {"\x1bOB", X, scan::DOWN},     {"\x1b[D", X, scan::LEFT},     {"\x1bOD", X, scan::LEFT},
    {"\x1b[C", X, scan::RIGHT},    {"\x1bOC", X, scan::RIGHT},    {"\x1b[H", X, scan::HOME},
    {"\x1bOH", X, scan::HOME},     {"\x1b[1~", X, scan::HOME},    {"\x1b[7~", X, scan::HOME},
    {"\x1b[F", X, scan::END},      {"\x1bOF", X, scan::END},      {"\x1b[4~", X, scan::END},
    {"\x1b[8~", X, scan::END},     {"\x1b[5~", X, scan::PAGE_UP}, {"\x1b[6~", X, scan::PAGE_DOWN},
    {"\x1b[2~", X, scan::INSERT},  {"\x1b[3~", X, scan::DEL},     {"\x1bOP", X, scan::F1},
    {"\x1bOQ", X, scan::F1 + 1},   {"\x1bOR", X, scan::F1 + 2},   {"\x1bOS", X, scan::F1 + 3},
    {"\x1b[11~", X, scan::F1},     {"\x1b[12~", X, scan::F1 + 1}, {"\x1b[13~", X, scan::F1 + 2},
    {"\x1b[14~", X, scan::F1 + 3}, {"\x1b[15~", X, scan::F1 + 4}, {"\x1b[17~", X, scan::F1 + 5},
    {"\x1b[18~", X, scan::F1 + 6}, {"\x1b[19~", X, scan::F1 + 7}, {"\x1b[20~", X, scan::F1 + 8},
    {"\x1b[21~", X, scan::F1 + 9}, {"\x1b[[A", X, scan::F1},      {"\x1b[[B", X, scan::F1 + 1},
    {"\x1b[[C", X, scan::F1 + 2},  {"\x1b[[D", X, scan::F1 + 3},  {"\x1b[[E", X, scan::F1 + 4},
    {"\x1bOM", TerminalKey::Plain, keys::ENTER},
};

const unsigned char ESC = 0x1B;

// Bracketed paste's markers.
const char PASTE_START[] = "\x1b[200~";
const char PASTE_END[] = "\x1b[201~";
const int MARKER_LENGTH = 6;

}  // namespace

void KeyDecoder::addUsualSequences() {
    for (const Usual& u : USUAL) addSequence(u.bytes, u.kind, u.code);
}

void KeyDecoder::addSequence(const char* bytes, TerminalKey kind, int code) {
    const int length = static_cast<int>(std::strlen(bytes));
    // Only escape sequences: single bytes are text or control keys.
    if (length < 2 || static_cast<unsigned char>(bytes[0]) != ESC) return;
    if (length >= static_cast<int>(sizeof sequences_[0].bytes)) return;
    const int capacity = static_cast<int>(sizeof sequences_ / sizeof sequences_[0]);
    if (sequenceCount_ >= capacity) return;
    for (int i = 0; i < sequenceCount_; ++i)
        if (sequences_[i].length == length && std::memcmp(sequences_[i].bytes, bytes, length) == 0)
            return;
    Sequence& s = sequences_[sequenceCount_++];
    std::memcpy(s.bytes, bytes, length);
    s.length = length;
    s.kind = kind;
    s.code = code;
}

void KeyDecoder::feed(const unsigned char* bytes, int count, common::Micros now) {
    for (int i = 0; i < count; ++i) {
        if (pasting_) {
            pasteByte(bytes[i]);
            continue;
        }
        // A flood nobody reads: keep the newest keys (a paste older than
        // all of them goes first).
        if (length_ == static_cast<int>(sizeof held_)) {
            if (pasteReady_ && pasteAt_ == 0) pasteReady_ = false;
            drop(1);
        }
        held_[length_++] = bytes[i];
        if (length_ >= MARKER_LENGTH &&
            std::memcmp(held_ + length_ - MARKER_LENGTH, PASTE_START, MARKER_LENGTH) == 0) {
            length_ -= MARKER_LENGTH;
            pasting_ = true;
            endMatched_ = 0;
            utf8Length_ = 0;
            keeping_ = !pasteReady_;
            if (keeping_) {
                pasteAt_ = length_;
                pasteLength_ = 0;
                paste_[0] = '\0';
            }
        }
    }
    if (count > 0) lastByte_ = now;
}

// A byte inside a paste: the end marker, or text.
void KeyDecoder::pasteByte(unsigned char b) {
    if (b == static_cast<unsigned char>(PASTE_END[endMatched_])) {
        if (++endMatched_ == MARKER_LENGTH) endPaste();
        return;
    }
    // What looked like the end marker's start was text.
    for (int i = 0; i < endMatched_; ++i) pasteText(static_cast<unsigned char>(PASTE_END[i]));
    endMatched_ = b == ESC ? 1 : 0;
    if (endMatched_ == 0) pasteText(b);
}

// UTF-8 as code page 437; what no key types (control characters) is left out.
void KeyDecoder::pasteText(unsigned char b) {
    if (utf8Length_ == 0 && b >= 0x80 && utf8SequenceLength(b) == 0) return;
    utf8_[utf8Length_++] = b;
    const int whole = utf8SequenceLength(utf8_[0]);
    if (utf8Length_ < whole) return;
    const long ch = whole == 1 ? utf8_[0] : decodeUtf8(utf8_, whole);
    utf8Length_ = 0;
    if (!keeping_ || pasteLength_ >= PASTE_KEPT || ch < 0) return;
    const int typed = typedCharacterCode(static_cast<char32_t>(ch));
    if (!isTextCode(typed)) return;
    paste_[pasteLength_++] = static_cast<char>(typed);
    paste_[pasteLength_] = '\0';
}

void KeyDecoder::endPaste() {
    pasting_ = false;
    endMatched_ = 0;
    if (keeping_) pasteReady_ = true;
    keeping_ = false;
}

void KeyDecoder::drop(int count) {
    std::memmove(held_, held_ + count, length_ - count);
    length_ -= count;
    if ((pasting_ || pasteReady_) && pasteAt_ > 0) pasteAt_ = pasteAt_ > count ? pasteAt_ - count : 0;
}

// Whether what is held starts with an escape sequence: one of the table's,
// or any other CSI or SS3 sequence (a key the PC keyboard does not have,
// such as Ctrl-Up, taken whole and dropped).
KeyDecoder::Match KeyDecoder::match(int end, int& used, TerminalKey& kind, int& code) const {
    bool partial = false;
    for (int i = 0; i < sequenceCount_; ++i) {
        const Sequence& s = sequences_[i];
        const int n = s.length < end ? s.length : end;
        if (std::memcmp(s.bytes, held_, n) != 0) continue;
        if (n == s.length) {
            used = s.length;
            kind = s.kind;
            code = s.code;
            return Match::Whole;
        }
        partial = true;
    }
    if (partial) return Match::Partial;
    if (end < 2) return Match::Partial;
    kind = TerminalKey::None;
    if (held_[1] == 'O') {
        if (end < 3) return Match::Partial;
        used = 3;
        return Match::Whole;
    }
    if (held_[1] != '[') return Match::None;
    for (int i = 2; i < end; ++i) {
        const unsigned char b = held_[i];
        if (b >= 0x40 && b <= 0x7E) {
            used = i + 1;
            return Match::Whole;
        }
        if (b < 0x20 || b > 0x3F) return Match::None;  // not a CSI parameter
    }
    return Match::Partial;
}

TerminalKey KeyDecoder::next(int& code, common::Micros now) {
    if (pasting_ && now - lastByte_ >= PASTE_PAUSE) endPaste();
    for (;;) {
        if (pasteReady_ && pasteAt_ == 0) {
            pasteReady_ = false;
            code = 0;
            return TerminalKey::Paste;
        }
        // The keys before a paste get no more bytes: they are whole.
        const bool pasteBehind = pasting_ || pasteReady_;
        const int end = pasteBehind ? pasteAt_ : length_;
        const bool paused = pasteBehind || now - lastByte_ >= ESCAPE_PAUSE;
        if (end == 0) return TerminalKey::None;
        const unsigned char b = held_[0];
        if (b == ESC) {
            int used = 1;
            TerminalKey kind = TerminalKey::None;
            int key = 0;
            const Match m = match(end, used, kind, key);
            if (m == Match::Partial && !paused) return TerminalKey::None;
            if (m == Match::Whole) {
                drop(used);
                if (kind == TerminalKey::None) continue;
                code = key;
                return kind;
            }
            drop(1);  // Escape alone, or Escape and then a key (Alt-x)
            code = keys::ESCAPE;
            return TerminalKey::Plain;
        }
        int used = 1;
        long ch = b;
        if (b >= 0x80) {
            const int length = utf8SequenceLength(b);
            if (length > end) {
                if (!paused) return TerminalKey::None;
                drop(1);  // its rest never came
                continue;
            }
            used = length > 0 ? length : 1;
            ch = length > 0 ? decodeUtf8(held_, length) : -1;
        }
        drop(used);
        const int typed = ch < 0 ? -1 : typedCharacterCode(static_cast<char32_t>(ch));
        if (typed >= 0) {
            code = typed;
            return TerminalKey::Plain;
        }
    }
}

common::Micros KeyDecoder::deadline() const {
    if (pasting_) return lastByte_ + PASTE_PAUSE;
    return length_ > 0 ? lastByte_ + ESCAPE_PAUSE : std::numeric_limits<common::Micros>::max();
}

}  // namespace pc
