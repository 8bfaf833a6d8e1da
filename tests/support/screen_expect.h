// Checks of the 80x25 cell model for tests: a text at a position in an
// attribute, a filled rectangle, and tables of both. Failures name the first
// cell that differs and carry the whole screen (pc::screenDump).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace testpc {

const int ANY_ATTR = -1;

// Cells (x, y) to (x + text.size() - 1, y) hold text's code page 437 bytes,
// each in `attr` (ANY_ATTR: attribute not checked).
::testing::AssertionResult screenText(int x, int y, const std::string& text, int attr = ANY_ATTR);

// Every cell of the rectangle holds `ch` in `attr`.
::testing::AssertionResult screenFill(int x, int y, int width, int height, unsigned char ch,
                                      int attr);

// The text of `length` cells from (x, y), read from the model.
std::string screenTextAt(int x, int y, int length);

// One expected text of a fixed screen.
struct ScreenText {
    int x, y;
    std::string text;
    int attr;
};

// Non-fatal expectations with the screen in the message.
void expectText(int x, int y, const std::string& text, int attr = ANY_ATTR);
void expectTexts(std::initializer_list<ScreenText> texts);
void expectFill(int x, int y, int width, int height, unsigned char ch, int attr);

}  // namespace testpc
