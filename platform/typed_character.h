// A character the terminal delivered as typed text, as the PC keyboard's
// getch code. Kept apart from the terminal so that every terminal backend
// decodes text the same way.
#pragma once

namespace pc {

// The getch code of `ch`, or -1 when no PC key gives it. Enter (CR or LF),
// Backspace (DEL or BS), Escape, Tab and the other control keys are
// themselves; any other character is the code page 437 byte of its shape.
// The shapes the PC shows for control codes (the note for 13, the inverse
// bullet for 8, the left arrow for 27...) are text, not keys: no key.
int typedCharacterCode(char32_t ch);

// Whether a getch code is text, what a paste keeps of what it brings: a
// character, not a control key (Enter, Backspace, Tab, Escape...).
inline bool isTextCode(int code) { return code >= 0x20 && code != 0x7F; }

}  // namespace pc
