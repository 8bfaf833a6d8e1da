#include "platform/typed_character.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace pc {

int typedCharacterCode(char32_t ch) {
    switch (ch) {
    case U'\r': case U'\n': return keys::ENTER;
    case 0x7F: case U'\b': return keys::BACKSPACE;
    default: break;
    }
    if (ch == 0) return -1;  // would read as an extended key
    if (ch < 0x20) return static_cast<int>(ch);
    const int b = unicodeToCp437(ch);
    // A shape of a control code, or of DEL, pasted or typed as a symbol.
    if (b < 0x20 || b == 0x7F) return -1;
    return b;
}

}  // namespace pc
