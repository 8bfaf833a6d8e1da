// Without colours the screens' colour marks stay apart: on the real screens
// drawn into the cell model, the editor's changed and chosen bytes and rows
// and the absent doors each get a look of their own.
#include <gtest/gtest.h>

#include <cstring>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/machine.h"
#include "platform/monochrome_look.h"

namespace {

unsigned lookAt(int x, int y) { return pc::monochromeStyle(pc::screenCell(x, y).attr); }

class MonochromeLook : public ::testing::Test {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
};

TEST_F(MonochromeLook, EditorChangedChosenAndPlainBytesAndRowsDiffer) {
    static char texts[10][9][80];
    const unsigned char orig[6] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    const unsigned char conf[6] = {0x10, 0x21, 0x30, 0x40, 0x50, 0x60};
    drawLongCoding("Comfort:", orig, conf, 6, 3, 2, texts);

    // Row 10: byte 1 changed, byte 0 not. Row 11: byte 3 chosen, byte 0 not.
    const unsigned readPlain = lookAt(20, 10), readChanged = lookAt(24, 10);
    const unsigned editedPlain = lookAt(20, 11), editedChosen = lookAt(32, 11);
    EXPECT_NE(readChanged, readPlain);
    EXPECT_NE(editedChosen, editedPlain);
    EXPECT_NE(editedChosen, readChanged);
    EXPECT_TRUE(readChanged & pc::MONO_REVERSE);
    EXPECT_TRUE(editedChosen & pc::MONO_UNDERLINE);
    // The chosen row (2) against another bit row, text and mark alike.
    EXPECT_NE(lookAt(22, 15), lookAt(22, 14));
    EXPECT_TRUE(lookAt(22, 15) & pc::MONO_UNDERLINE);
}

TEST_F(MonochromeLook, AbsentDoorsAreDimAndPresentOnesBold) {
    viewComfortOptions(0x5);  // front left and rear left present
    const unsigned present = lookAt(24, 15), absent = lookAt(24, 16);
    EXPECT_NE(present, absent);
    EXPECT_TRUE(present & pc::MONO_BOLD);
    EXPECT_TRUE(absent & pc::MONO_DIM);
    EXPECT_EQ(lookAt(24, 17), present);
    EXPECT_EQ(lookAt(24, 18), absent);
    // The other options look like a present door.
    EXPECT_EQ(lookAt(24, 12), present);
}

TEST_F(MonochromeLook, AttributesTable) {
    struct Case {
        unsigned char attr;
        unsigned style;
    } const cases[] = {
        {0x07, 0},                                  // light grey on black: plain
        {0x0F, pc::MONO_BOLD},                      // white
        {0x08, pc::MONO_DIM},                       // dark grey
        {0x6A, pc::MONO_BOLD | pc::MONO_UNDERLINE}, // light green on brown
        {0x6C, pc::MONO_BOLD | pc::MONO_REVERSE},   // light red on brown
        {0x67, pc::MONO_DIM},                       // light grey on brown
        {0x70, pc::MONO_REVERSE},                   // black on light grey
        {0x7C, pc::MONO_BOLD},                      // light red on grey: reverse twice
        {0xEF, pc::MONO_BOLD | pc::MONO_BLINK},     // blinking white on brown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr);
        EXPECT_EQ(pc::monochromeStyle(c.attr), c.style);
    }
}

}  // namespace
