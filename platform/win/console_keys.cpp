// Console key events as the PC's key codes, and a paste told from typed
// keys (console_keys.h).
#include "platform/win/console_keys.h"

#include "platform/keys.h"
#include "platform/typed_character.h"

namespace pc::win {
namespace {

// Extended keys by virtual key; F1 to F10 follow F1's scan code.
int scanOfVirtualKey(WORD vk) {
    switch (vk) {
    case VK_UP: return scan::UP;
    case VK_DOWN: return scan::DOWN;
    case VK_LEFT: return scan::LEFT;
    case VK_RIGHT: return scan::RIGHT;
    case VK_HOME: return scan::HOME;
    case VK_END: return scan::END;
    case VK_PRIOR: return scan::PAGE_UP;
    case VK_NEXT: return scan::PAGE_DOWN;
    case VK_INSERT: return scan::INSERT;
    case VK_DELETE: return scan::DEL;
    default:
        if (vk >= VK_F1 && vk <= VK_F10) return scan::F1 + (vk - VK_F1);
        return 0;
    }
}

// A key the console could not name (virtual key 0, as Home and End come
// from some terminals under Wine) by the scan code it carries.
int scanOfUnnamedKey(WORD scanCode) {
    switch (scanCode) {
    case scan::HOME:
    case scan::END:
    case scan::UP:
    case scan::DOWN:
    case scan::LEFT:
    case scan::RIGHT:
    case scan::PAGE_UP:
    case scan::PAGE_DOWN:
    case scan::INSERT:
    case scan::DEL: return scanCode;
    default: return 0;
    }
}

}  // namespace

TerminalKey decodeKey(const KEY_EVENT_RECORD& k, int& code) {
    if (!k.bKeyDown) return TerminalKey::None;
    const wchar_t ch = k.uChar.UnicodeChar;
    if (k.wVirtualKeyCode == VK_ESCAPE) {  // its character may come as 0
        code = keys::ESCAPE;
        return TerminalKey::Plain;
    }
    if (ch == 0) {
        code = k.wVirtualKeyCode ? scanOfVirtualKey(k.wVirtualKeyCode)
                                 : scanOfUnnamedKey(k.wVirtualScanCode);
        return code ? TerminalKey::Extended : TerminalKey::None;
    }
    const int typed = typedCharacterCode(static_cast<char32_t>(ch));
    if (typed < 0) return TerminalKey::None;
    code = typed;
    return TerminalKey::Plain;
}

void ConsoleRead::begin() {
    count_ = characters_ = taken_ = pasteLength_ = heldCount_ = 0;
    escape_ = pasteTaken_ = rolledOver_ = false;
    paste_[0] = '\0';
}

// A key by its virtual key, else its scan code, else its character. Only
// what this read pressed counts: a release the console never told (the
// window left with a key down) is forgotten at the next read.
void ConsoleRead::noteHeld(const KEY_EVENT_RECORD& key, bool text) {
    const unsigned id = key.wVirtualKeyCode     ? key.wVirtualKeyCode
                        : key.wVirtualScanCode ? 0x10000u | key.wVirtualScanCode
                                               : 0x20000u | key.uChar.UnicodeChar;
    int at = 0;
    while (at < heldCount_ && held_[at] != id) ++at;
    if (!key.bKeyDown) {
        if (at < heldCount_) held_[at] = held_[--heldCount_];
        return;
    }
    if (!text) return;
    // Another character key still down: a hand's rollover (a held key's
    // own repeats are none).
    if (heldCount_ > (at < heldCount_ ? 1 : 0)) rolledOver_ = true;
    if (at == heldCount_ && heldCount_ < HELD_KEYS) held_[heldCount_++] = id;
}

void ConsoleRead::add(const KEY_EVENT_RECORD& key) {
    Key k{TerminalKey::None, 0};
    k.kind = decodeKey(key, k.code);
    const bool text = k.kind == TerminalKey::Plain && isTextCode(k.code);
    noteHeld(key, text);
    if (k.kind == TerminalKey::None) return;
    if (k.kind == TerminalKey::Plain && k.code == keys::ESCAPE) escape_ = true;
    if (text) {
        ++characters_;
        if (pasteLength_ < PASTE_KEPT) {
            paste_[pasteLength_++] = static_cast<char>(k.code);
            paste_[pasteLength_] = '\0';
        }
    }
    if (count_ < KEPT_KEYS) keys_[count_++] = k;
}

void ConsoleRead::keepOnlyEscape() {
    const bool escape = escape_;
    begin();
    if (escape) keys_[count_++] = Key{TerminalKey::Plain, keys::ESCAPE};
}

TerminalKey ConsoleRead::next(int& code) {
    if (characters_ >= PASTE_BURST && !rolledOver_) {
        if (!pasteTaken_) {
            pasteTaken_ = true;
            code = 0;
            return TerminalKey::Paste;
        }
        if (escape_) {
            escape_ = false;
            code = keys::ESCAPE;
            return TerminalKey::Plain;
        }
        return TerminalKey::None;
    }
    if (taken_ >= count_) return TerminalKey::None;
    code = keys_[taken_].code;
    return keys_[taken_++].kind;
}

}  // namespace pc::win
