// The monochrome look of the screens' colours:
// - white and the other bright colours: bold; dark grey: dim;
// - light green, the chosen byte and row of the editor and the text being
//   typed: bold and underlined;
// - light red, a byte changed in the editor (and the main menu's choices):
//   bold and reverse;
// - light grey on a coloured panel, where white is the text and grey the
//   faint (labels, the doors the module does not report): dim;
// - a light grey background: reverse; blink stays blink.
#include "platform/monochrome_look.h"

#include "platform/attributes.h"

namespace pc {

unsigned monochromeStyle(unsigned char attr) {
    const int fg = foregroundOf(attr);
    const int bg = backgroundOf(attr);
    unsigned style = 0;
    if (fg == DARK_GREY) style |= MONO_DIM;
    else if (fg & BRIGHT) style |= MONO_BOLD;
    if (fg == LIGHT_GREEN) style |= MONO_UNDERLINE;
    if (fg == LIGHT_RED) style |= MONO_REVERSE;
    if (fg == LIGHT_GREY && bg != 0 && bg != LIGHT_GREY) style |= MONO_DIM;
    if (bg == LIGHT_GREY) style ^= MONO_REVERSE;
    if (blinks(attr)) style |= MONO_BLINK;
    return style;
}

}  // namespace pc
