// The long coding editor's keys, seen on the screen it draws: toggling with
// 0xFF as a state of its own, moving with wraps, and which keys redraw.
// These drive the editor from its start state (all bytes 0, byte 0, row 0)
// without a link; reading and saving through the module are in the menu's
// tests.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/machine.h"

namespace {

std::string textAt(int x, int y, int length) { return pc::screenRow(y).substr(x - 1, length); }
int attrAt(int x, int y) { return pc::screenCell(x, y).attr; }

int option = '3';
int subOption = -1;

void press(int key, int addrCount = 8) {
    subOption = key;
    handleLongCoding("Comfort:", &option, &subOption, ecuAddress_1C0, addrCount, texts0);
}

void pressAll(const std::string& keys, int addrCount = 8) {
    for (char key : keys) press((unsigned char)key, addrCount);
}

// Row 11 as edited, "[01][00]..." for the first eight bytes.
std::string edited() { return textAt(19, 11, 32); }

int selectedByte(int addrCount) {
    int found = -1;
    for (int i = 0; i < addrCount; i++)
        if (attrAt(20 + 4 * i, 11) == 0x6A) found = found == -1 ? i : -2;
    return found;
}

int selectedRow() {
    int found = -1;
    for (int r = 0; r < 9; r++)
        if (attrAt(18, 13 + r) == 0x6A) found = found == -1 ? r : -2;
    return found;
}

struct ToggleCase {
    const char* keys;
    const char* edited;
    int row;
};

std::ostream& operator<<(std::ostream& out, const ToggleCase& c) {
    return out << "keys \"" << c.keys << "\"";
}

class LongCodingToggle : public ::testing::TestWithParam<ToggleCase> {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
};

TEST_P(LongCodingToggle, KeysGiveTheBytesAndRow) {
    pressAll(GetParam().keys);
    EXPECT_EQ(edited(), GetParam().edited);
    EXPECT_EQ(selectedRow(), GetParam().row);
    EXPECT_EQ(option, '3');
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LongCodingToggle,
    ::testing::Values(
        ToggleCase{" ", "[01][00][00][00][00][00][00][00]", 0},
        ToggleCase{"\r", "[01][00][00][00][00][00][00][00]", 0},
        ToggleCase{"  ", "[00][00][00][00][00][00][00][00]", 0},
        ToggleCase{"PPP ", "[08][00][00][00][00][00][00][00]", 3},
        // Up from row 0 wraps to the 0xFF row; toggling it sets and clears 0xFF.
        ToggleCase{"H ", "[FF][00][00][00][00][00][00][00]", 8},
        ToggleCase{"H  ", "[00][00][00][00][00][00][00][00]", 8},
        ToggleCase{"P PPPPPPP ", "[FF][00][00][00][00][00][00][00]", 8},
        // Any bit of 0xFF gives that bit alone.
        ToggleCase{"H PPPP ", "[08][00][00][00][00][00][00][00]", 3},
        ToggleCase{"H PPPPPPPP ", "[80][00][00][00][00][00][00][00]", 7},
        // Setting the last clear bit by hand reaches 0xFF.
        ToggleCase{" P P P P P P P ", "[FF][00][00][00][00][00][00][00]", 7},
        ToggleCase{"HP", "[00][00][00][00][00][00][00][00]", 0},
        ToggleCase{"MPP MHHH ", "[00][04][FF][00][00][00][00][00]", 8},
        // Lower-case letters and keys without a meaning change nothing.
        ToggleCase{"hpkm x", "[01][00][00][00][00][00][00][00]", 0}));

struct MoveCase {
    int addrCount;
    const char* keys;
    int byte;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) {
    return out << c.addrCount << " bytes, keys \"" << c.keys << "\"";
}

class LongCodingMove : public ::testing::TestWithParam<MoveCase> {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
};

TEST_P(LongCodingMove, LeftAndRightWrapAtTheEnds) {
    pressAll(GetParam().keys, GetParam().addrCount);
    EXPECT_EQ(selectedByte(GetParam().addrCount), GetParam().byte);
    int corner = 20 + 4 * GetParam().byte;
    EXPECT_EQ(textAt(corner, 12, 2), "\xD9 ");
}

INSTANTIATE_TEST_SUITE_P(Keys, LongCodingMove,
                         ::testing::Values(MoveCase{8, "K", 7}, MoveCase{8, "KM", 0},
                                           MoveCase{10, "K", 9}, MoveCase{6, "MMMMM", 5},
                                           MoveCase{6, "MMMMMM", 0}, MoveCase{10, "MMMK", 2}));

class LongCodingRedraw : public ::testing::Test {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
    void scribble() { drawText(20, 11, "ZZ", 0x07); }
};

TEST_F(LongCodingRedraw, TheZeroOfAnExtendedKeyDoesNotRedrawItsScanCodeActs) {
    press(' ');
    scribble();
    press(0);
    EXPECT_EQ(textAt(20, 11, 2), "ZZ");
    press(0x50);  // Down's scan code
    EXPECT_EQ(textAt(20, 11, 2), "01");
    EXPECT_EQ(selectedRow(), 1);
}

TEST_F(LongCodingRedraw, AKeyWithoutMeaningRedrawsUnchanged) {
    press(' ');
    scribble();
    press('x');
    EXPECT_EQ(edited(), "[01][00][00][00][00][00][00][00]");
    EXPECT_EQ(selectedRow(), 0);
}

}  // namespace
