// How a PC text attribute shows on a terminal without colours (a monochrome
// terminal, or NO_COLOR set): the screens' colours carry meaning, so each
// colour that marks something keeps a look of its own.
#pragma once

namespace pc {

enum MonoStyle : unsigned {
    MONO_BOLD = 1,
    MONO_DIM = 2,
    MONO_UNDERLINE = 4,
    MONO_REVERSE = 8,
    MONO_BLINK = 16,
};

// A combination of MonoStyle bits for the attribute.
unsigned monochromeStyle(unsigned char attr);

}  // namespace pc
