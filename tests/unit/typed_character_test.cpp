// Typed text as PC key codes: the keys themselves act, the shapes of
// control codes typed or pasted as symbols do not.
#include <gtest/gtest.h>

#include "platform/typed_character.h"

namespace {

TEST(TypedCharacter, KeysAndShapes) {
    struct Case {
        char32_t typed;
        int code;
    };
    const Case cases[] = {
        {U'a', 'a'},       {U'Z', 'Z'},       {U'7', '7'},      {U' ', ' '},
        {U'\u00F1', 0xA4},  // n with tilde
        {U'\u2592', 0xB1},  // a shade
        {U'\r', 13},       {U'\n', 13},       {0x7F, 8},        {U'\b', 8},
        {0x1B, 27},        {U'\t', 9},        {0x13, 0x13},     {0x03, 0x03},
        {U'\u266A', -1},    // the note shown for 13: not Enter
        {U'\u25D8', -1},    // the inverse bullet shown for 8: not Backspace
        {U'\u2190', -1},    // the left arrow shown for 27: not Escape
        {U'\u263A', -1},    // the face shown for 1
        {U'\u2302', -1},    // the house shown for 127
        {0, -1},           {U'\u2007', -1},   // figure space, the shape of 0
        {U'\u20AC', -1},    // not in the code page
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::typedCharacterCode(c.typed), c.code) << std::hex << static_cast<unsigned>(c.typed);
}

}  // namespace
