// Whole runs of the program on the virtual machine, from the first splash to
// the cleared screen, with the virtual time checked at every stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"

using testpc::expectFill;
using testpc::expectText;

namespace {

// Each test scripts keys at virtual times, queues screen checks between them, then runs the whole
// program, which returns only after its farewell. Keys and checks therefore have to be queued
// before the run starts. The final clock value shows that no stage took longer or shorter than
// planned, and the empty key script that no key was left unread.
const pc::Micros SECOND = 1000000;

class ProgramRun : public ::testing::Test {
protected:
    // The machine and the program's globals as at program start.
    void SetUp() override { pc::startVirtualMachine(); }
    static void copyExampleTexts() {
        // The names are relative, so the copies land in the current directory; the temporary
        // directory must already be entered.
        for (const char* name : {"strings.046", "strings.146"})
            std::filesystem::copy_file(std::string(VANTARO_SOURCE_DIR "/examples/") + name, name);
    }
    // Checks the screen at virtual time t, while the program waits.
    static void at(pc::Micros t, void (*check)()) {
        // The check runs as a clock event in the middle of the program's wait, so the trace adds
        // the time, which a failure inside a shared check would not show.
        pc::eventClock().at(t, [t, check] {
            SCOPED_TRACE(testing::Message() << "at " << t << " us");
            check();
        });
    }
    static void run() {
        try {
            // A program that asks for a key beyond the script would wait for ever; the exception
            // ends the run, and the screen dump shows where it was stuck.
            vantaroMain();
        } catch (const pc::KeyScriptExhausted&) {
            ADD_FAILURE() << "the program read more keys than scripted\n" << pc::screenDump();
        }
    }
    static void expectSplash() {
        expectText(15, 16, "Vantaro - Programa de utilidades del modulo confort", 107);
        expectText(25, 20, "0.1 Beta", 110);
    }
    static void expectIntroduction() { expectText(27, 2, "I M P O R T A N T E  ! ! !", 143); }
    static void expectMainMenu() {
        expectText(24, 3, "  M E N U     P R I N C I P A L  ", 107);
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "d" of "dulo" is one.
        expectText(23, 12, "1. Operaciones m\xA2" "dulo comfort", 12);
        expectText(70, 25, "0.1 Beta", 14);
    }
    static void expectNotice() {
        expectText(33, 13, "No implementado", 111);
        expectText(32, 15, "Futuras versiones", 111);
        expectText(30, 20, "Por favor, espere...", 239);
        // The menu's title must still be there: the notice lies over the menu and does not replace
        // it.
        expectText(24, 3, "  M E N U     P R I N C I P A L  ", 107);
    }
    static void expectClearedInLightGrey() {
        expectFill(1, 1, 80, 25, ' ', 7);
        // The current attribute is checked as well as the cells, since it decides the colour of
        // text written later.
        EXPECT_EQ(pc::currentAttribute(), 7);
    }
};

TEST_F(ProgramRun, FromSplashThroughNoticeToFarewell) {
    for (int option : {'2', '3'}) {
        SCOPED_TRACE(static_cast<char>(option));
        // The framework has set up only once, so each further round needs a fresh machine, with
        // its clock back at zero.
        SetUp();
        testpc::TempDir dir(testpc::TempDir::Enter::yes);
        copyExampleTexts();
        // Intro key at 7 s, the option at 8 s (notice until 13 s), "q" at 14 s.
        pc::scriptKey(7 * SECOND, 'x');
        pc::scriptKey(8 * SECOND, option);
        pc::scriptKey(14 * SECOND, 'q');
        // Checks one microsecond before and after a change pin it down: the splash lasts exactly 5
        // s, the introduction stays until its key, the notice 5 s from 8 to 13, and the farewell 1
        // s from 14 to 15.
        at(5 * SECOND - 1, expectSplash);
        at(5 * SECOND + 1, expectIntroduction);
        at(7 * SECOND - 1, expectIntroduction);
        at(7 * SECOND + 1, expectMainMenu);
        at(8 * SECOND + 1, expectNotice);
        at(13 * SECOND - 1, expectNotice);
        at(13 * SECOND + 1, expectMainMenu);
        at(14 * SECOND + 1, expectSplash);
        at(15 * SECOND - 1, expectSplash);

        run();

        EXPECT_EQ(pc::eventClock().now(), 15 * SECOND);
        EXPECT_TRUE(pc::keyScriptEmpty());
        expectClearedInLightGrey();
        // The first entry of one table and the last of the other: a line skipped or read twice on
        // the way would shift the last. The line end is kept in the text.
        EXPECT_STREQ(texts0[0][0], "Ejemplo: modulo, funcion 1 activa\n");
        EXPECT_STREQ(texts1[9][8], "Ejemplo: puerta, byte 9 en estado FF\n");
    }
}

TEST_F(ProgramRun, EachExitKeyEndsThroughTheFarewellSplash) {
    const struct {
        const char* name;
        int key;  // 0: Page Down, an extended key
    } exits[] = {{"Escape", 27}, {"Q", 'Q'}, {"q", 'q'}, {"Page Down", 0}};
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        SetUp();
        testpc::TempDir dir(testpc::TempDir::Enter::yes);
        // The key comes just as the introduction appears at 5 s, so the menu is up well before the
        // exit key at 6 s.
        pc::scriptKey(5 * SECOND, ' ');
        if (e.key == 0)
            pc::scriptExtendedKey(6 * SECOND, 0x51);
        else
            pc::scriptKey(6 * SECOND, e.key);
        at(6 * SECOND - 1, expectMainMenu);
        at(6 * SECOND + 1, expectSplash);

        run();

        EXPECT_EQ(pc::eventClock().now(), 7 * SECOND);
        EXPECT_TRUE(pc::keyScriptEmpty());
        expectClearedInLightGrey();
    }
}

TEST_F(ProgramRun, StartsWithoutTextsFilesAndKeepsEmptyDescriptions) {
    testpc::TempDir dir(testpc::TempDir::Enter::yes);
    pc::scriptKey(5 * SECOND, 'x');
    // Both keys come at the same instant and are taken in script order: the first leaves the
    // introduction, Escape leaves the menu, and the 1 s farewell ends the run at 6 s.
    pc::scriptKey(5 * SECOND, 27);
    run();
    EXPECT_EQ(pc::eventClock().now(), 6 * SECOND);
    for (int b = 0; b < 10; b++)
        for (int r = 0; r < 9; r++) {
            EXPECT_STREQ(texts0[b][r], "");
            EXPECT_STREQ(texts1[b][r], "");
        }
}

}  // namespace
