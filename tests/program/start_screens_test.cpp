// The splash, the introduction and the main menu, read back from the cell
// model; keys come from the script, time from the virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/screen_expect.h"

using testpc::expectFill;
using testpc::expectText;
using testpc::expectTexts;

namespace {

const pc::Micros SECOND = 1000000;
const std::string DOUBLE_H(76, '\xCD');

class StartScreens : public ::testing::Test {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
    static pc::Micros now() { return pc::eventClock().now(); }
};

TEST_F(StartScreens, SplashDrawsBannerTextsAndVersionOnBrown) {
    viewSplashScreen(0, "0.1 Beta");

    EXPECT_STREQ(glVersion, "0.1 Beta");
    expectTexts({
        {15, 16, "Vantaro - Programa de utilidades del modulo confort", 107},
        {32, 18, "para el grupo VAG", 107},
        {15, 20, "Version: ", 107},
        {25, 20, "0.1 Beta", 110},
    });
    // Credit line on columns 7 to 75.
    for (int x = 7; x <= 75; x++) EXPECT_EQ(pc::screenCell(x, 22).attr, 106) << x;
    EXPECT_NE(pc::screenCell(7, 22).ch, ' ');
    EXPECT_NE(pc::screenCell(75, 22).ch, ' ');

    const int lengths[8] = {39, 39, 39, 39, 58, 59, 59, 59};
    for (int row = 0; row < 8; row++) {
        const int y = 5 + row;
        SCOPED_TRACE(y);
        int shaded = 0;
        for (int x = 10; x < 10 + lengths[row]; x++) {
            const pc::Cell cell = pc::screenCell(x, y);
            EXPECT_TRUE(cell.ch == 0xB1 || cell.ch == ' ') << x;
            EXPECT_EQ(cell.attr, 105) << x;
            shaded += cell.ch == 0xB1;
        }
        EXPECT_GT(shaded, 0);
        expectFill(1, y, 9, 1, ' ', 111);
        expectFill(10 + lengths[row], y, 71 - lengths[row], 1, ' ', 111);
    }
    // Everything else is the brown clear.
    expectFill(1, 1, 80, 4, ' ', 111);
    expectFill(1, 13, 80, 3, ' ', 111);
    expectFill(1, 23, 80, 3, ' ', 111);
    expectFill(33, 20, 48, 1, ' ', 111);
}

TEST_F(StartScreens, SplashWaitsItsSecondsWithoutReadingKeys) {
    pc::scriptKey(SECOND, 'x');
    viewSplashScreen(5, "0.1 Beta");
    EXPECT_EQ(now(), 5 * SECOND);
    EXPECT_FALSE(pc::keyScriptEmpty());

    // The introduction then takes the waiting key at once.
    viewIntroduction();
    EXPECT_EQ(now(), 5 * SECOND);
    EXPECT_TRUE(pc::keyScriptEmpty());
}

TEST_F(StartScreens, SplashWithoutVersionShowsTheStoredOne) {
    viewSplashOutScreen(0);
    EXPECT_STREQ(glVersion, "");
    expectFill(25, 20, 10, 1, ' ', 111);

    viewSplashScreen(0, "0.1 Beta");
    viewSplashScreen(0, nullptr);
    expectText(25, 20, "0.1 Beta", 110);

    const pc::Micros start = now();
    viewSplashOutScreen(1);
    EXPECT_EQ(now() - start, SECOND);
    expectText(25, 20, "0.1 Beta", 110);
}

TEST_F(StartScreens, IntroductionDrawsWarningAndEndsOnAnyKey) {
    pc::scriptExtendedKey(3 * SECOND, 0x3D);
    viewIntroduction();
    EXPECT_EQ(now(), 3 * SECOND);

    expectTexts({
        {27, 2, "I M P O R T A N T E  ! ! !", 143},
        {27, 3, std::string(26, '-'), 143},
        {10, 5, "   Vantaro es una herramienta desarrollada con el fin de", 15},
        {10, 6, "simplificar las tareas m\xA0s comunes a la hora de \"tunear\"", 15},
        {10, 7, "nuestros VAGs... Se recomienda que se utilicen solo", 15},
        {10, 8, "aquellas funciones ya identificadas, como pueden ser", 15},
        {10, 9, "las de activar subida de cristales o alarma, volumetricos,", 15},
        {10, 10, "etcetera.", 15},
        {10, 12, "   La aplicacion Vantaro permitira la modificacion de otros", 15},
        {10, 13, "valores que son desconocidos, bajo la total responsabilidad", 15},
        {10, 14, "del usuario de la herramienta. Los modulos podrian resultar", 15},
        {10, 15, "da\xA4" "ados si se configuran valores inadecuados... Por favor,", 15},
        {10, 16, "cuidadin con esto. Si siempre se alteran valores conocidos", 15},
        {10, 17, "no deberia haber ningun problema. Y la esperada frase:", 15},
        {15, 19, "\"No me hago responsable de las modificaciones que", 14},
        {15, 20, "realiceis a vuestros modulos con esta herramienta", 14},
        {15, 21, "solo concebida para simplificar las modificaciones\"", 14},
        {10, 23, "Recibid un cordial saludo (y pulsad una tecla),", 15},
    });
    expectFill(1, 1, 80, 1, ' ', 15);
    expectFill(1, 4, 80, 1, ' ', 15);
    expectFill(1, 11, 80, 1, ' ', 15);
    expectFill(1, 18, 80, 1, ' ', 15);
    expectFill(1, 22, 80, 1, ' ', 15);
    // A signature from column 60 that stays off column 80.
    EXPECT_NE(pc::screenCell(60, 24).ch, ' ');
    EXPECT_EQ(pc::screenCell(60, 24).attr, 15);
    expectFill(80, 24, 1, 1, ' ', 15);
    expectFill(1, 25, 80, 1, ' ', 15);
    // Only the 0 of the extended key was read.
    EXPECT_FALSE(pc::keyScriptEmpty());
}

void expectMainMenu() {
    expectTexts({
        {2, 2, "\xC9" + DOUBLE_H + "\xBB", 111},
        {2, 3, "\xBA", 111},
        {24, 3, "  M E N U     P R I N C I P A L  ", 107},
        {79, 3, "\xBA", 111},
        {2, 4, "\xCC" + DOUBLE_H + "\xB9", 111},
        {21, 10, "\xDA" + std::string(38, '\xC4') + "\xBF", 12},
        {21, 11, "\xB3" + std::string(38, ' ') + "\xB3", 12},
        {21, 12, "\xB3 1. Operaciones m\xA2" "dulo comfort", 12},
        {60, 12, "\xB3", 12},
        {21, 15, "\xB3 2. Operaciones cuadro instrumentos", 12},
        {21, 18, "\xB3 3. Operaciones centralita motor", 12},
        {21, 20, "\xC0" + std::string(38, '\xC4') + "\xD9", 12},
        {2, 22, "\xCC" + DOUBLE_H + "\xB9", 111},
        {2, 23, "\xBA  Pulse opcion (ESC o Q para salir)...", testpc::ANY_ATTR},
        {5, 23, "Pulse opcion (ESC o Q para salir)...", 107},
        {2, 24, "\xC8" + DOUBLE_H + "\xBC", 111},
        {60, 25, "Version:", 7},
        {70, 25, "0.1 Beta", 14},
    });
    expectFill(3, 5, 76, 5, ' ', 111);
    expectFill(3, 10, 18, 11, ' ', 111);
    expectFill(61, 10, 18, 11, ' ', 111);
    expectFill(1, 1, 80, 1, ' ', 15);
    expectFill(1, 2, 1, 24, ' ', 15);
    expectFill(80, 2, 1, 24, ' ', 15);
}

TEST_F(StartScreens, MainMenuReturnsEachOfItsSixKeys) {
    std::strcpy(glVersion, "0.1 Beta");
    for (int key : {49, 50, 51, 113, 81, 27}) {
        SCOPED_TRACE(key);
        pc::directvideo = 0;
        pc::scriptKey(now() + SECOND, key);
        EXPECT_EQ(viewMainMenu(), key);
        EXPECT_EQ(pc::directvideo, 1);
        expectMainMenu();
    }
}

TEST_F(StartScreens, MainMenuIgnoresEveryOtherCode) {
    std::strcpy(glVersion, "0.1 Beta");
    const int ignored[] = {0, 'a', '0', '4', '9', 13, 8, ' ', 0x48, 0x50, 0x3D, 'w', 'R', 255};
    pc::Micros t = 0;
    for (int key : ignored) pc::scriptKey(t += 100000, key);
    // A marker painted after the menu is drawn and before the first key: any
    // redraw on an ignored key would erase it.
    pc::eventClock().at(50000, [] { drawText(30, 7, "marca", 0x1E); });
    pc::scriptKey(t + 500000, '3');

    EXPECT_EQ(viewMainMenu(), '3');
    EXPECT_EQ(now(), t + 500000);
    EXPECT_TRUE(pc::keyScriptEmpty());
    expectText(30, 7, "marca", 0x1E);
}

TEST_F(StartScreens, MainMenuFooterSaysWhenTheModuleIsSimulated) {
    pc::setSimulatedModule(true);
    pc::scriptKey(0, 'q');
    viewMainMenu();
    const std::string credit = pc::screenRow(25).substr(4, 55);
    EXPECT_NE(credit.find("simulado"), std::string::npos) << credit;
    expectText(5, 25, credit + "Version:", 7);
}

TEST_F(StartScreens, MessagePanelOverMainMenuLeavesFrameAndFooter) {
    std::strcpy(glVersion, "0.1 Beta");
    pc::scriptKey(0, '2');
    viewMainMenu();
    drawOpMessage("No implementado", "Futuras versiones");

    expectTexts({
        {33, 13, "No implementado", 111},
        {32, 15, "Futuras versiones", 111},
        {30, 20, "Por favor, espere...", 239},
        {24, 3, "  M E N U     P R I N C I P A L  ", 107},
        {2, 4, "\xCC" + DOUBLE_H + "\xB9", 111},
        {2, 22, "\xCC" + DOUBLE_H + "\xB9", 111},
        {2, 24, "\xC8" + DOUBLE_H + "\xBC", 111},
        {60, 25, "Version:", 7},
        {70, 25, "0.1 Beta", 14},
    });
    for (int y : {10, 15, 21, 23}) {
        expectText(2, y, "\xBA", 111);
        expectText(79, y, "\xBA", 111);
    }
    expectFill(3, 10, 76, 3, ' ', 107);   // the option box is gone
    expectFill(3, 23, 74, 1, ' ', 107);   // and the prompt
}

}  // namespace
