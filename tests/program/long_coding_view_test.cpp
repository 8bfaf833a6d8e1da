// The long coding view on the 80x25 cell model: layout, colours of the bytes,
// the marks of the nine rows and the two help lines.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/machine.h"
#include "support/golden_screen.h"

namespace {

// The tests hand byte arrays and description texts to the editor's drawing routine, with no key
// handling, and read the cells back by column and row, both counted from 1. Byte i has its bracket
// at column 19 + 4*i and its two digits from 20 + 4*i, in row 10 as read and in row 11 as edited.
// Row 12 holds the connector, and rows 13 to 21 the eight bits and the 0xFF state. The table is
// indexed by byte, then by row, and is shared by the tests.
char texts[10][9][80];

std::string textAt(int x, int y, int length) { return pc::screenRow(y).substr(x - 1, length); }
// Takes the length from the expected string, so the slice and the text it is compared with cannot
// get out of step.
std::string textAt(int x, int y, const std::string& like) { return textAt(x, y, (int)like.size()); }
int attrAt(int x, int y) { return pc::screenCell(x, y).attr; }
char charAt(int x, int y) { return (char)pc::screenCell(x, y).ch; }

class LongCodingView : public ::testing::Test {
protected:
    void SetUp() override {
        pc::startVirtualMachine();
        // The table outlives the fixture; without this a description set by one test would show up
        // in the next.
        std::memset(texts, 0, sizeof texts);
    }
    void draw(const unsigned char* origConf, const unsigned char* conf, int numBytes, int curByte,
              int curBit) {
        drawLongCoding("Del.Izq.:", origConf, conf, numBytes, curByte, curBit, texts);
    }
};

TEST_F(LongCodingView, TenBytesReachColumn58WithValuesAsReadAndAsEdited) {
    const unsigned char orig[10] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0xA9};
    draw(orig, orig, 10, 0, 0);
    EXPECT_TRUE(testpc::matchesGoldenScreen("long_coding_ten_bytes"));
}

TEST_F(LongCodingView, ChangedByteAsReadTurnsLightRedAndTheHelpLineGainsF3) {
    const unsigned char orig[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    unsigned char conf[6] = {0x10, 0x20, 0x31, 0x40, 0x50, 0x60};
    // The changed byte is also the selected one, so it shows both colours: light red digits as
    // read, light green as edited. Its bracket is at column 19 + 4*2 = 27; column 24 belongs to
    // byte 1, which is unchanged.
    draw(orig, conf, 6, 2, 0);

    EXPECT_EQ(textAt(27, 10, 4), "[30]");
    EXPECT_EQ(attrAt(27, 10), 0x67);
    EXPECT_EQ(attrAt(28, 10), 0x6C);
    EXPECT_EQ(attrAt(24, 10), 0x69);
    EXPECT_EQ(textAt(28, 11, 2), "31");
    EXPECT_EQ(attrAt(28, 11), 0x6A);
    const std::string withSave =
        "FLECHAS=mover; ESPACIO=marcar/desmarcar; F3=salvar; ESC o Q = salir...";
    EXPECT_EQ(textAt(5, 23, 70), withSave);
    // The line has 70 characters from column 5, so column 74 is its last one.
    EXPECT_EQ(attrAt(74, 23), 0x6B);

    // Changed back: blue again, and the shorter help line covers the longer.
    conf[2] = 0x30;
    draw(orig, conf, 6, 2, 0);
    EXPECT_EQ(attrAt(28, 10), 0x69);
    // The short line has 59 characters; the 11 spaces check that the tail of the 70-character line
    // is gone.
    EXPECT_EQ(textAt(5, 23, 70),
              std::string("FLECHAS=mover; ESPACIO=marcar/desmarcar; ESC o Q = salir...") +
                  std::string(11, ' '));
}

TEST_F(LongCodingView, ConnectorRunsFromColumn15ToUnderTheSelectedByte) {
    const unsigned char conf[10] = {};
    // The three drawings share one screen and the corner moves right, so each must draw its line
    // over the corner left by the one before.
    for (int curByte : {0, 3, 9}) {
        SCOPED_TRACE(curByte);
        draw(conf, conf, 10, curByte, 0);
        int corner = 20 + 4 * curByte;
        // For byte 3 the corner is at column 32: the start at 15, 16 line characters in columns 16
        // to 31, then the corner. That makes 18 cells, which is corner - 14.
        std::string expected = "\xDA" + std::string(corner - 16, '\xC4') + "\xD9";
        EXPECT_EQ(textAt(15, 12, corner - 14), expected);
        EXPECT_EQ(attrAt(15, 12), 0x6A);
        EXPECT_EQ(attrAt(corner, 12), 0x6A);
        EXPECT_EQ(charAt(corner + 1, 12), ' ');
    }
}

TEST_F(LongCodingView, RowsShowDescriptionsAndTheSelectedRowInLightGreen) {
    std::strcpy(texts[1][0], "Cierre centralizado\n");
    std::strcpy(texts[1][7], "Alarma\r\n");
    std::strcpy(texts[1][8], "Todo activado\n");
    std::strcpy(texts[0][0], "no es del byte elegido\n");
    const unsigned char conf[2] = {0x00, 0x00};
    // Byte 1 is selected, so only texts[1] may appear. The same array serves as read and as
    // edited, so no byte counts as changed.
    draw(conf, conf, 2, 1, 7);

    // The space closing a description's string is the cell after its text; it would differ if \r
    // or \n were drawn as a character.
    const std::string bit0 = "\xC3\xC4 [ ] Bit 0 - Cierre centralizado ";
    const std::string bit7 = "Alarma ";
    const std::string all = "\xC0\xC4 [ ] Todo activado ";
    const std::string empty = "[ ] Bit 3 -   ";
    EXPECT_EQ(textAt(15, 13, bit0), bit0);
    EXPECT_EQ(textAt(30, 20, bit7), bit7);
    EXPECT_EQ(textAt(15, 21, all), all);
    EXPECT_EQ(textAt(18, 16, empty), empty);
    for (int r = 0; r < 9; r++) {
        SCOPED_TRACE(r);
        EXPECT_EQ(attrAt(15, 13 + r), 0x6A);
        EXPECT_EQ(attrAt(18, 13 + r), r == 7 ? 0x6A : 0x67);
    }
    // The line end moves the cursor only: the row below keeps its text.
    EXPECT_EQ(textAt(18, 14, 9), "[ ] Bit 1");
}

// The longest description the texts file gives (78 characters) is cut at
// the frame: 49 characters fit a bit's row from column 30, 57 the 0xFF row
// from column 22; the frame and the rows below stay whole.
TEST_F(LongCodingView, LongDescriptionsEndAtTheFrame) {
    // Puts up the frame the descriptions could run into, so it has to come before the drawing
    // under test.
    viewComfortHeader();
    std::string longest;
    for (int i = 0; i < 78; i++) longest += (char)('A' + i % 26);
    // 78 characters, the line end and the closing zero fill the 80-byte entry exactly.
    std::strcpy(texts[0][0], (longest + "\n").c_str());
    std::strcpy(texts[0][8], longest.c_str());  // a last line without its line end
    const char frame = charAt(79, 13);
    ASSERT_EQ(frame, '\xBA');
    const std::string separator = pc::screenRow(22);
    const unsigned char conf[1] = {0x00};
    draw(conf, conf, 1, 0, 0);
    EXPECT_EQ(textAt(30, 13, 49), longest.substr(0, 49));
    EXPECT_EQ(textAt(22, 21, 57), longest.substr(0, 57));
    for (int y : {13, 21}) EXPECT_EQ(charAt(79, y), frame) << y;
    EXPECT_EQ(textAt(18, 14, 9), "[ ] Bit 1");
    EXPECT_EQ(pc::screenRow(22), separator);  // the row under the work area
}

// Character r of the pattern stands for row r, lowest bit first, so 0x81 marks rows 0 and 7. The
// ninth character is the 0xFF row.
struct MarkCase {
    unsigned char value;
    const char* marks;  // rows 0-8, 'X' where marked
};

std::ostream& operator<<(std::ostream& out, const MarkCase& c) {
    // Without the cast the stream would print the byte as a character, not as a number.
    return out << "byte " << (int)c.value;
}

class LongCodingMarks : public LongCodingView, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(LongCodingMarks, MarksFollowTheBitsAndFFIsAStateOfItsOwn) {
    const unsigned char conf[1] = {GetParam().value};
    draw(conf, conf, 1, 0, 0);
    std::string marks;
    for (int r = 0; r < 9; r++) marks += charAt(19, 13 + r) == 'X' ? 'X' : '.';
    EXPECT_EQ(marks, GetParam().marks);
    for (int r = 0; r < 9; r++) {
        if (marks[r] == 'X') {
            EXPECT_EQ(attrAt(19, 13 + r), 0x6F);
        }
    }
}

// 0x7F and 0xFE stop one bit short of full and still show seven separate marks; 0xFF replaces all
// eight with the single mark in the last row.
INSTANTIATE_TEST_SUITE_P(Values, LongCodingMarks,
                         ::testing::Values(MarkCase{0x00, "........."}, MarkCase{0x81, "X......X."},
                                           MarkCase{0x7F, "XXXXXXX.."}, MarkCase{0xFE, ".XXXXXXX."},
                                           MarkCase{0xFF, "........X"}));

TEST_F(LongCodingView, RedrawErasesAWiderEarlierDrawing) {
    const unsigned char conf[10] = {0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12};
    draw(conf, conf, 10, 9, 0);
    draw(conf, conf, 6, 0, 0);
    // Six bytes end at column 42 and ten at 58, so columns 43 to 58 are the 16 that must be
    // blanked.
    EXPECT_EQ(textAt(43, 10, 16), std::string(16, ' '));
    EXPECT_EQ(textAt(25, 12, 20), std::string(20, ' '));
}

}  // namespace
