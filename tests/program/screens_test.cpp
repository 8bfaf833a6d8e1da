// The drawing primitives and the message panel, read back from the cell model.
#include <gtest/gtest.h>

#include <string>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/screen_expect.h"

using testpc::expectFill;
using testpc::expectText;

namespace {

// Calls the drawing routines and reads the result back from the virtual screen, cell by cell, as
// character and attribute. The first fixture paints columns 1 to 40 of rows 1 to 12 with x in
// attribute 0x17, so a cell written outside a shape, or missed inside it, shows up. The message
// panel's fixture starts from a plain blank screen. Coordinates are 1-based, column first;
// expectFill takes column, row, width, height, character and attribute.
class Primitives : public ::testing::Test {
protected:
    void SetUp() override {
        pc::startVirtualMachine();
        // Something to be overwritten, or to survive, around every shape.
        pc::textattr(0x17);
        for (int y = 1; y <= 12; y++) {
            pc::gotoxy(1, y);
            for (int x = 1; x <= 40; x++) pc::putch('x');
        }
    }
};

TEST_F(Primitives, DrawTextSetsAttributeMovesAndWrites) {
    drawText(5, 3, "Hola \xA2", 107);
    expectText(4, 3, "xHola \xA2x");
    expectText(5, 3, "Hola \xA2", 107);
    EXPECT_EQ(pc::screenCell(11, 3).attr, 0x17);
    EXPECT_EQ(pc::cursorX(), 11);
    EXPECT_EQ(pc::cursorY(), 3);
    EXPECT_EQ(pc::currentAttribute(), 107);
}

TEST_F(Primitives, DrawTextOfEmptyTextOnlySetsAttributeAndCursor) {
    drawText(7, 4, "", 111);
    expectFill(1, 4, 40, 1, 'x', 0x17);
    EXPECT_EQ(pc::cursorX(), 7);
    EXPECT_EQ(pc::cursorY(), 4);
    EXPECT_EQ(pc::currentAttribute(), 111);
}

struct BoxStyle {
    int tipo;
    const char* top;     // si h h h h sd, for width 6
    const char* middle;  // v fill... v
    const char* bottom;  // ii h h h h id
};

TEST_F(Primitives, RectanguloDrawsEachStyleAndFillsInterior) {
    const BoxStyle styles[] = {
        {0, "\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA....\xBA", "\xC8\xCD\xCD\xCD\xCD\xBC"},
        {1, "\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3....\xB3", "\xC0\xC4\xC4\xC4\xC4\xD9"},
        {2, "      ", " .... ", "      "},
    };
    for (const BoxStyle& s : styles) {
        SCOPED_TRACE(s.tipo);
        // GoogleTest runs SetUp once per test, not once per loop pass. Calling it again repaints
        // the x field, so that cells left by the previous style cannot satisfy the checks of this
        // one.
        SetUp();
        // Column 3, row 2, width 6, height 4: the box takes columns 3 to 8 and rows 2 to 5, and
        // the cursor ends just past its last corner, at 9, 5.
        rectangulo(s.tipo, 3, 2, 6, 4, 0x6F, '.');
        expectText(3, 2, s.top, 0x6F);
        expectText(3, 3, s.middle, 0x6F);
        expectText(3, 4, s.middle, 0x6F);
        expectText(3, 5, s.bottom, 0x6F);
        expectFill(3, 6, 6, 1, 'x', 0x17);
        expectFill(1, 2, 2, 4, 'x', 0x17);
        expectFill(9, 2, 2, 4, 'x', 0x17);
        EXPECT_EQ(pc::cursorX(), 9);
        EXPECT_EQ(pc::cursorY(), 5);
        EXPECT_EQ(pc::currentAttribute(), 0x6F);
    }
}

TEST_F(Primitives, RectanguloOfWidthTwoAndHeightTwo) {
    // Width 2 leaves only the two sides, with no fill between them; column 5 is the first one
    // outside.
    rectangulo(0, 3, 2, 2, 4, 0x6F, ' ');
    expectText(3, 2, "\xC9\xBB", 0x6F);
    expectText(3, 3, "\xBA\xBA", 0x6F);
    expectText(3, 4, "\xBA\xBA", 0x6F);
    expectText(3, 5, "\xC8\xBC", 0x6F);
    expectText(5, 2, "x", 0x17);

    rectangulo(1, 10, 8, 5, 2, 0x0C, ' ');
    expectText(10, 8, "\xDA\xC4\xC4\xC4\xBF", 0x0C);
    expectText(10, 9, "\xC0\xC4\xC4\xC4\xD9", 0x0C);
    expectFill(10, 10, 5, 1, 'x', 0x17);
}

TEST_F(Primitives, BlankBoxLeavesCleanRectangleInItsBackground) {
    rectangulo(2, 5, 3, 10, 5, 107, ' ');
    expectFill(5, 3, 10, 5, ' ', 107);
    expectFill(4, 3, 1, 5, 'x', 0x17);
    expectFill(15, 3, 1, 5, 'x', 0x17);
}

TEST_F(Primitives, SeparatorStyles) {
    // Type 5 has no line of its own here: it must come out as the single line of type 1.
    const struct {
        int tipo;
        const char* line;
    } cases[] = {
        {0, "\xCC\xCD\xCD\xCD\xB9"},
        {1, "\xC3\xC4\xC4\xC4\xB4"},
        {5, "\xC3\xC4\xC4\xC4\xB4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        lineaHorizontal(c.tipo, 4, 6, 5, 111);
        expectText(3, 6, std::string("x") + c.line + "x");
        expectText(4, 6, c.line, 111);
        EXPECT_EQ(pc::cursorX(), 9);
    }
}

TEST_F(Primitives, SeparatorJoinsTheSidesOfADoubleBox) {
    rectangulo(0, 2, 2, 10, 6, 111, ' ');
    lineaHorizontal(0, 2, 4, 10, 111);
    expectText(2, 4, "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9", 111);
    expectText(2, 3, "\xBA        \xBA", 111);
}

TEST(Spinner, CyclesThroughFourCharactersInOneCell) {
    pc::startVirtualMachine();
    // Nine calls make two full turns and one more, so the step from the last character back to the
    // first is taken twice. After the fourth call connStar is 0 again.
    const char expected[] = "\\|/-\\|/-\\";
    for (int call = 0; expected[call] != '\0'; call++) {
        SCOPED_TRACE(call);
        drawStar();
        expectText(76, 23, std::string(1, expected[call]), 111);
        EXPECT_GE(connStar, 0);
        EXPECT_LE(connStar, 3);
        EXPECT_EQ(connStar, (call + 1) % 4);
    }
    expectText(75, 23, " ", 7);
    expectText(77, 23, " ", 7);
}

class MessagePanel : public ::testing::Test {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
};

TEST_F(MessagePanel, DrawsBlankPanelNoticeAndBlanksPromptRow) {
    pc::textattr(0x6F);
    // Clearing in 0x6F gives the screen an attribute other than the panel's 107, so blank cells
    // inside and outside the panel can be told apart.
    pc::clrscr();
    drawText(5, 23, "Pulse opcion", 107);
    drawStar();
    drawOpMessage("abc", "abcd");

    // Panel: columns 3-78, rows 10-21; nothing of it outside.
    expectFill(3, 10, 76, 3, ' ', 107);
    expectFill(3, 14, 76, 1, ' ', 107);
    expectFill(3, 16, 76, 4, ' ', 107);
    expectFill(3, 21, 76, 1, ' ', 107);
    expectFill(2, 10, 1, 12, ' ', 0x6F);
    expectFill(79, 10, 1, 12, ' ', 0x6F);
    expectFill(3, 9, 76, 1, ' ', 0x6F);
    expectFill(3, 22, 76, 1, ' ', 0x6F);

    expectText(30, 20, "Por favor, espere...", 239);
    expectFill(3, 20, 27, 1, ' ', 107);
    expectFill(50, 20, 29, 1, ' ', 107);
    // Row 23 blanked from column 3 to 76: prompt and spinner gone.
    expectFill(3, 23, 74, 1, ' ', 107);
    expectFill(77, 23, 2, 1, ' ', 0x6F);
}

TEST_F(MessagePanel, CentresOnColumnForty) {
    // The first column is 40 minus half the length, rounded down: 15 characters give 40 - 7 = 33.
    // The last literal is split after \xA2 because the hex escape would otherwise take the d that
    // follows as another digit.
    const struct {
        const char* text;
        int first;  // first column of the text
    } cases[] = {
        {"abc", 39},                // odd: middle character on column 40
        {"abcd", 38},               // even: right half from column 40
        {"No implementado", 33},    // 15 characters, 'e' on 40
        {"0123456789ABCDEF", 32},   // 16 characters: 32 to 47
        {"M\xA2" "dulo Comfort", 33},  // 14 characters, one of them non-ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        drawOpMessage(c.text, c.text);
        const int length = static_cast<int>(std::string(c.text).size());
        for (int y : {13, 15}) {
            expectText(c.first, y, c.text, 111);
            expectFill(3, y, c.first - 3, 1, ' ', 107);
            expectFill(c.first + length, y, 79 - c.first - length, 1, ' ', 107);
        }
    }
}

TEST_F(MessagePanel, EmptyTextDrawsNothing) {
    drawOpMessage("", "");
    // The panel itself is still drawn; the check stops at row 19 because row 20 holds the notice.
    expectFill(3, 10, 76, 10, ' ', 107);
}

TEST_F(MessagePanel, OverlongTextIsCutInsideThePanel) {
    std::string text;
    for (int i = 0; i < 90; i++) text += static_cast<char>('A' + i % 26);
    drawOpMessage(text.c_str(), "x");
    // Centring 90 characters would start at 40 - 45 = -5, so the text starts at column 3 instead
    // and keeps its first 75 characters, up to column 77. Column 78 stays blank.
    expectText(3, 13, text.substr(0, 75), 111);
    expectText(78, 13, " ", 107);
    expectFill(1, 13, 2, 1, ' ', 7);
    expectFill(79, 13, 2, 1, ' ', 7);
}

}  // namespace
