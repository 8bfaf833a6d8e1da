// The comfort module screen: frame, identification panel and options panel,
// read back from the cell model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/golden_screen.h"
#include "support/screen_expect.h"

using testpc::expectFill;
using testpc::expectText;
using testpc::expectTexts;

namespace {

const std::string ROW5_TEMPLATE =
    "Referencia:  [            ]   Descripcion:  [                        ]";
const std::string ROW6_TEMPLATE = "SoftCoding:  [     ]          WorkShop:     [     ]";
// Drawn from column 4, this puts the left half in columns 5 to 40, the bar in 41, the right half
// in 42 to 77 and the closing bracket in 78. The blank counts 30 and 34 further down follow from
// that.
const std::string ROW78_TEMPLATE = "[" + std::string(36, ' ') + "|" + std::string(36, ' ') + "]";

class ComfortScreen : public ::testing::Test {
protected:
    // Runs before each test, so a test does not see what another one drew. The version text is a
    // global buffer and gets a fixed value here, because the drawn screen is compared with a
    // stored one.
    void SetUp() override {
        pc::startVirtualMachine();
        std::strcpy(glVersion, "0.1 Beta");
    }
};

TEST_F(ComfortScreen, HeaderDrawsFrameTitleTemplatesPromptAndFooter) {
    // Clearing in an attribute of its own lets cells the header leaves alone be told from those it
    // draws.
    pc::textattr(0x4E);
    pc::clrscr();
    viewComfortHeader();

    EXPECT_TRUE(testpc::matchesGoldenScreen("comfort_header"));
}

TEST_F(ComfortScreen, FooterSaysWhenTheModuleIsSimulated) {
    // The second pass draws over the first on the same machine, so the credit line has to change
    // along with the setting.
    for (bool simulated : {false, true}) {
        SCOPED_TRACE(simulated);
        pc::setSimulatedModule(simulated);
        viewComfortHeader();
        // Columns 5 to 59, which is everything up to the version label at column 60.
        const std::string credit = pc::screenRow(25).substr(4, 55);
        EXPECT_EQ(credit.find("simulado") != std::string::npos, simulated) << credit;
        expectText(60, 25, "Version:", 7);
        // The text was just read from these cells, so what this adds is the check of attribute 7
        // over all 55 of them.
        expectText(5, 25, credit, 7);
    }
}

// Copies no terminating zero: the field ends where the zeroed record goes on. The text must fit
// the field, as its length is not checked here.
void setField(unsigned char* field, const std::string& text) {
    std::memcpy(field, text.data(), text.size());
}

TEST_F(ComfortScreen, IdentificationFillsTheBracketFields) {
    viewComfortHeader();
    tEcuData data{};
    setField(data.partNumber, "1C0959799C");
    setField(data.description1, "Confort ");
    setField(data.description2, "Ejemplo");
    // The codes come from bytes 1 to 4: bytes 1 and 2 give the soft coding, 3 and 4 the workshop
    // code. Byte 0 plays no part in either.
    const unsigned char binario[] = {0x00, 0x01, 0x03, 0x12, 0x34};
    std::memcpy(data.binario, binario, sizeof binario);
    setField(data.extra1, "A");
    setField(data.extra2, "BB");
    setField(data.extra3, "CCC");
    setField(data.extra4, "d");
    // No fifth value is filled in. The "df" expected at column 42 shows that the values of a half
    // are joined without a gap.
    setField(data.extra6, "f");
    const tEcuData before = data;

    dumpEcuData(data);

    // Each value is followed by a check that the template goes on behind it. The ten characters
    // from column 18 end at 27, so 28 to 30 must still show two blanks and the bracket in
    // attribute 103.
    expectTexts({
        {18, 5, "1C0959799C", 106},
        {28, 5, "  ]", 103},
        {49, 5, "Confort Ejemplo", 111},
        {64, 5, std::string(9, ' ') + "]", 103},
        {18, 6, "00129", 111},  // 1 * 128 + 3 / 2
        {23, 6, "]", 103},
        {49, 6, "04660", 111},  // 0x1234
        {5, 7, "ABBCCC", 111},
        {11, 7, std::string(30, ' ') + "|", 103},
        {42, 7, "df", 111},
        {44, 7, std::string(34, ' ') + "]", 103},
        {4, 8, ROW78_TEMPLATE, 103},  // empty fields draw nothing
    });
    EXPECT_EQ(std::memcmp(&before, &data, sizeof data), 0);
}

TEST_F(ComfortScreen, CodesAlwaysShowFiveDigits) {
    // The soft coding is b1 * 128 + b2 / 2, so the lowest bit of b2 is dropped: 0x00, 0x01 gives
    // 0, and 0xFF, 0xFF gives 32640 + 127 = 32767. The workshop code is b3 * 256 + b4.
    const struct {
        unsigned char b1, b2, b3, b4;
        unsigned soft, workshop;
        const char *softText, *workshopText;
    } cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0, 0, "00000", "00000"},
        {0x00, 0x01, 0x00, 0x07, 0, 7, "00000", "00007"},
        {0x01, 0x03, 0x12, 0x34, 129, 4660, "00129", "04660"},
        {0xFF, 0xFF, 0xFF, 0xFF, 32767, 65535, "32767", "65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.softText);
        viewComfortHeader();
        tEcuData data{};
        data.binario[1] = c.b1;
        data.binario[2] = c.b2;
        data.binario[3] = c.b3;
        data.binario[4] = c.b4;
        EXPECT_EQ(softCoding(data.binario), c.soft);
        EXPECT_EQ(workshopCode(data.binario), c.workshop);
        dumpEcuData(data);
        expectText(18, 6, c.softText, 111);
        expectText(49, 6, c.workshopText, 111);
    }
}

TEST_F(ComfortScreen, LongValueRunsOnAndWrapsToTheNextRow) {
    viewComfortHeader();
    tEcuData data{};
    // Fifty characters, split as 40 and 10 over the two description fields, which are shown as one
    // text.
    const std::string description = std::string(40, 'D') + "0123456789";
    setField(data.description1, description.substr(0, 40));
    setField(data.description2, description.substr(40));
    dumpEcuData(data);
    // Columns 49 to 80 take the first 32 characters, row 6 the rest.
    expectText(49, 5, description.substr(0, 32), 111);
    // Eighteen characters are left for row 6 but 17 are checked: the last one falls on column 18,
    // where the soft coding is drawn.
    expectText(1, 6, description.substr(32, 17), 111);
}

TEST_F(ComfortScreen, FieldWithoutZeroStopsAtItsFiftyBytes) {
    viewComfortHeader();
    tEcuData data{};
    // Fills the array to its last byte, so only its size can end the text. From column 18 the 50
    // characters reach column 67, and the description then covers 49 to 52, leaving 31 before it
    // and 15 after it.
    std::memset(data.partNumber, 'P', sizeof data.partNumber);
    setField(data.description1, "DESC");
    dumpEcuData(data);
    expectText(18, 5, std::string(31, 'P'), 106);
    expectText(49, 5, "DESC", 111);
    expectText(53, 5, std::string(15, 'P'), 106);
    expectText(68, 5, "     ]", 103);
}

// Over what an earlier panel and notice left behind.
void drawOptions(int doors) {
    // The leftovers lie inside and below the option rows, so a panel that draws only its own texts
    // without clearing would differ from the golden screen.
    viewComfortHeader();
    drawText(5, 23, "resto de un aviso anterior que llega lejos", 107);
    drawText(3, 10, "panel anterior", 103);
    drawText(60, 21, "panel anterior", 103);
    viewComfortOptions(doors);
}

TEST_F(ComfortScreen, OptionsPanelWithEveryDoor) {
    drawOptions(15);
    EXPECT_TRUE(testpc::matchesGoldenScreen("comfort_options"));
}

TEST_F(ComfortScreen, OptionsShowAvailableDoorsInWhite) {
    // Bit 0 of the mask stands for option 4, bit 3 for option 7. 5 is binary 0101 and lights
    // options 4 and 6; the low four bits of 0x1F2 are 0010 and light option 5 alone.
    const struct {
        int doors;
        bool white[4];
    } cases[] = {
        {0, {false, false, false, false}},
        {5, {true, false, true, false}},
        {0x1F2, {false, true, false, false}},  // bits above 3 change nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doors);
        drawOptions(c.doors);
        // Options 1 to 3 are always there; 4 to 7 are the doors. The
        // texts are the golden screen's; 31 cells is the shortest line.
        for (int i = 0; i < 7; i++) {
            // The condition groups as (i < 3 || white), so the door table is indexed only for i
            // from 3 to 6.
            const int attr = i < 3 || c.white[i - 3] ? 111 : 103;
            for (int x = 20; x < 20 + 31; x++)
                EXPECT_EQ(pc::screenCell(x, 12 + i).attr, attr) << x << "," << 12 + i;
        }
    }
}

}  // namespace
