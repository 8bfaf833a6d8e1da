// The cell model: what the program's output leaves in the 80x25 grid.
#include <gtest/gtest.h>

#include <string>

#include "host/virtual_machine.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

// Each test starts on a fresh virtual machine, since the screen, cursor and attribute are state
// behind the pc functions, shared by the whole process.
class Console : public ::testing::Test {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
};

std::string blankRow() { return std::string(80, ' '); }

TEST_F(Console, StartsBlankInLightGreyWithCursorHome) {
    for (int y = 1; y <= 25; ++y) ASSERT_EQ(pc::screenRow(y), blankRow()) << y;
    EXPECT_EQ(pc::screenCell(80, 25).attr, 7);
    EXPECT_EQ(pc::cursorX(), 1);
    EXPECT_EQ(pc::cursorY(), 1);
    EXPECT_EQ(pc::currentAttribute(), 7);
}

TEST_F(Console, CputsDrawsInCurrentAttributeAndAdvances) {
    pc::textattr(0x6F);
    pc::gotoxy(10, 3);
    pc::cputs("Ab\xC9");
    // Columns count from 1 but the row string from 0, so column 10 is index 9.
    EXPECT_EQ(pc::screenRow(3).substr(9, 3), "Ab\xC9");
    for (int x = 10; x <= 12; ++x) EXPECT_EQ(pc::screenCell(x, 3).attr, 0x6F);
    // The cell the cursor moved on to is not drawn and keeps the start attribute.
    EXPECT_EQ(pc::screenCell(13, 3).attr, 7);
    EXPECT_EQ(pc::cursorX(), 13);
    EXPECT_EQ(pc::cursorY(), 3);
}

TEST_F(Console, GotoxyOffScreenLeavesCursor) {
    pc::gotoxy(5, 6);
    // Just outside each of the four edges, then both coordinates at once; such a call is dropped
    // whole, not clamped to the nearest cell.
    const int bad[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}};
    for (const auto& p : bad) {
        pc::gotoxy(p[0], p[1]);
        EXPECT_EQ(pc::cursorX(), 5) << p[0] << "," << p[1];
        EXPECT_EQ(pc::cursorY(), 6) << p[0] << "," << p[1];
    }
    // The far corner is still valid: the limits are inclusive.
    pc::gotoxy(80, 25);
    EXPECT_EQ(pc::cursorX(), 80);
    EXPECT_EQ(pc::cursorY(), 25);
}

TEST_F(Console, TextPastColumn80WrapsToNextRow) {
    pc::gotoxy(78, 4);
    pc::cputs("wxyz");
    // Three characters fit in columns 78 to 80; the fourth opens row 5 and leaves the cursor in
    // column 2.
    EXPECT_EQ(pc::screenRow(4).substr(77), "wxy");
    EXPECT_EQ(pc::screenRow(5).substr(0, 2), "z ");
    EXPECT_EQ(pc::cursorX(), 2);
    EXPECT_EQ(pc::cursorY(), 5);
}

TEST_F(Console, WritingColumn80OfRow25ScrollsUp) {
    pc::gotoxy(1, 1);
    pc::cputs("top");
    pc::gotoxy(1, 2);
    pc::cputs("second");
    pc::textattr(0x1E);
    pc::gotoxy(79, 25);
    pc::putch('a');
    EXPECT_EQ(pc::screenRow(1).substr(0, 3), "top") << "column 79 must not scroll";
    // Filling the last cell scrolls at once, without waiting for another character: "second" moves
    // from row 2 to row 1 and "ab" from row 25 to row 24.
    pc::putch('b');
    EXPECT_EQ(pc::screenRow(1).substr(0, 6), "second") << pc::screenDump();
    EXPECT_EQ(pc::screenRow(24).substr(78), "ab");
    EXPECT_EQ(pc::screenRow(25), blankRow());
    EXPECT_EQ(pc::screenCell(1, 25).attr, 0x1E) << "new row takes the current attribute";
    EXPECT_EQ(pc::cursorX(), 1);
    EXPECT_EQ(pc::cursorY(), 25);
}

TEST_F(Console, ControlCharacters) {
    struct Case {
        const char* text;
        int x, y;            // cursor after
        const char* row3;    // first 8 columns of row 3
        const char* row4;    // first 8 columns of row 4
    };
    // Traced for the first row: "ab" leaves the cursor in column 3, the line feed moves it down to
    // row 4 in the same column, and "cd" ends it in column 5.
    const Case cases[] = {
        {"ab\ncd", 5, 4, "ab      ", "  cd    "},   // line feed keeps the column
        {"abcd\rX", 2, 3, "Xbcd    ", "        "},  // carriage return
        {"abc\bX", 4, 3, "abX     ", "        "},
        {"\b\bX", 2, 3, "X       ", "        "},    // not before column 1
        {"a\ab", 3, 3, "ab      ", "        "},     // bell draws nothing
        {"\x01\x1b\x7f", 4, 3, "\x01\x1b\x7f     ", "        "},  // other bytes are glyphs
    };
    for (const Case& c : cases) {
        // Starts over for every row, or the text of the row before would show in this one.
        pc::startVirtualMachine();
        pc::gotoxy(1, 3);
        pc::cputs(c.text);
        EXPECT_EQ(pc::screenRow(3).substr(0, 8), c.row3) << c.text;
        EXPECT_EQ(pc::screenRow(4).substr(0, 8), c.row4) << c.text;
        EXPECT_EQ(pc::cursorX(), c.x) << c.text;
        EXPECT_EQ(pc::cursorY(), c.y) << c.text;
    }
}

TEST_F(Console, PutchTakesTheSameControlsAndDrawsOtherBytes) {
    pc::gotoxy(3, 3);
    pc::putch('x');
    pc::putch('\n');
    // This lands in column 4 because the line feed kept the column after x; the carriage return
    // then puts 0xB1 in column 1.
    pc::putch('y');
    pc::putch('\r');
    pc::putch(0xB1);
    EXPECT_EQ(pc::screenRow(3).substr(0, 4), "  x ");
    EXPECT_EQ(pc::screenRow(4).substr(0, 5), "\xB1  y ");
    EXPECT_EQ(pc::cursorX(), 2);
}

TEST_F(Console, LineFeedOnLastRowScrolls) {
    pc::gotoxy(1, 1);
    pc::cputs("gone");
    pc::gotoxy(7, 25);
    pc::cputs("last\nnext");
    EXPECT_EQ(pc::screenRow(24).substr(6, 4), "last");
    // "last" from column 7 leaves the cursor in column 11, which is index 10, and the scroll keeps
    // it there.
    EXPECT_EQ(pc::screenRow(25).substr(10, 4), "next");
    EXPECT_EQ(pc::screenRow(1), blankRow());
}

TEST_F(Console, ClrscrFillsWithCurrentAttribute) {
    pc::gotoxy(40, 12);
    pc::cputs("text");
    pc::textattr(0x6F);
    pc::clrscr();
    for (int y = 1; y <= 25; ++y) {
        ASSERT_EQ(pc::screenRow(y), blankRow()) << y;
        for (int x = 1; x <= 80; ++x) ASSERT_EQ(pc::screenCell(x, y).attr, 0x6F) << x << "," << y;
    }
    EXPECT_EQ(pc::cursorX(), 1);
    EXPECT_EQ(pc::cursorY(), 1);
    EXPECT_EQ(pc::currentAttribute(), 0x6F);
}

TEST_F(Console, PrintfWritesAtCursorAndNewLineIsCrLf) {
    pc::textattr(0x0E);
    pc::gotoxy(30, 10);
    int n = pc::printf("port %d\nclosed", 1);
    // Six characters, the line feed and six more: the count takes the line feed once, although it
    // also sends the cursor back to column 1.
    EXPECT_EQ(n, 13);
    EXPECT_EQ(pc::screenRow(10).substr(29, 7), "port 1 ");
    EXPECT_EQ(pc::screenRow(11).substr(0, 7), "closed ");
    EXPECT_EQ(pc::screenCell(1, 11).attr, 0x0E);
    EXPECT_EQ(pc::cursorX(), 7);
    EXPECT_EQ(pc::cursorY(), 11);
}

TEST_F(Console, PrintfLongerThanItsBufferIsCutNotOverrun) {
    char big[3000];
    for (int i = 0; i < 2999; ++i) big[i] = static_cast<char>('a' + i % 26);
    big[2999] = '\0';
    pc::gotoxy(1, 1);
    int n = pc::printf("%s", big);
    // The first 1023 characters, from the top left: 12 full rows and 63 more.
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(pc::cursorX(), 64);
    EXPECT_EQ(pc::cursorY(), 13);
    // Twelve full rows hold 960 characters, so column 63 of row 13 shows index 960 + 62 = 1022,
    // the last one kept.
    EXPECT_EQ(pc::screenCell(63, 13).ch, big[1022]);
    EXPECT_EQ(pc::screenRow(14), blankRow());
}

}  // namespace
