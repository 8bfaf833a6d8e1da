// PC text attributes: bits 0-3 the foreground colour, bits 4-6 the
// background, bit 7 blink. The named attributes are the ones the screens
// use; a screen never writes an attribute as a number.
#pragma once

namespace pc {

// The 16 colours of the PC text palette (brown is 6).
enum Colour {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY,
    DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE,
};
const int BRIGHT = 8;  // the foreground bit that makes a colour its light one

constexpr int textAttribute(Colour foreground, Colour background, bool blink = false) {
    return (blink ? 0x80 : 0) | (background & 0x07) << 4 | foreground;
}
constexpr int foregroundOf(int attr) { return attr & 0x0F; }
constexpr int backgroundOf(int attr) { return (attr >> 4) & 0x07; }
constexpr bool blinks(int attr) { return (attr & 0x80) != 0; }

constexpr int LIGHT_GREY_ON_BLACK = textAttribute(LIGHT_GREY, BLACK);  // 7, the PC's start
constexpr int LIGHT_RED_ON_BLACK = textAttribute(LIGHT_RED, BLACK);
constexpr int YELLOW_ON_BLACK = textAttribute(YELLOW, BLACK);
constexpr int WHITE_ON_BLACK = textAttribute(WHITE, BLACK);
constexpr int LIGHT_GREY_ON_BROWN = textAttribute(LIGHT_GREY, BROWN);
constexpr int LIGHT_BLUE_ON_BROWN = textAttribute(LIGHT_BLUE, BROWN);
constexpr int LIGHT_GREEN_ON_BROWN = textAttribute(LIGHT_GREEN, BROWN);
constexpr int LIGHT_CYAN_ON_BROWN = textAttribute(LIGHT_CYAN, BROWN);
constexpr int LIGHT_RED_ON_BROWN = textAttribute(LIGHT_RED, BROWN);
constexpr int YELLOW_ON_BROWN = textAttribute(YELLOW, BROWN);
constexpr int WHITE_ON_BROWN = textAttribute(WHITE, BROWN);
constexpr int BLINKING_WHITE_ON_BLACK = textAttribute(WHITE, BLACK, true);
constexpr int BLINKING_WHITE_ON_BROWN = textAttribute(WHITE, BROWN, true);

}  // namespace pc
