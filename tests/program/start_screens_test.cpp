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
#include "support/golden_screen.h"
#include "support/screen_expect.h"

using testpc::expectFill;
using testpc::expectText;

namespace {

// Shows each start screen on the virtual machine and compares it with a stored golden screen or
// with single cells. Keys are scripted at virtual times before the screen is called, since the
// call itself waits for them; afterwards the clock tells how long it waited and the key script
// whether anything is unread. The stored version text, glVersion, is shared by the screens and is
// empty after each start. Times are in microseconds.
const pc::Micros SECOND = 1000000;

class StartScreens : public ::testing::Test {
protected:
    void SetUp() override { pc::startVirtualMachine(); }
    static pc::Micros now() { return pc::eventClock().now(); }
};

TEST_F(StartScreens, SplashDrawsBannerCreditAndVersionOnBrown) {
    viewSplashScreen(0, "0.1 Beta");

    EXPECT_STREQ(glVersion, "0.1 Beta");
    EXPECT_TRUE(testpc::matchesGoldenScreen("splash"));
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
    // No version has been stored yet, so its place must stay blank. The later calls, with a null
    // version or none, must show the text stored in between.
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

    EXPECT_TRUE(testpc::matchesGoldenScreen("introduction"));
    // Only the 0 of the extended key was read.
    EXPECT_FALSE(pc::keyScriptEmpty());
}

TEST_F(StartScreens, MainMenuReturnsEachOfItsSixKeys) {
    std::strcpy(glVersion, "0.1 Beta");
    for (int key : {49, 50, 51, 113, 81, 27}) {
        SCOPED_TRACE(key);
        // Set to 0 before each call, so that the 1 found afterwards must come from the menu and
        // not from an earlier pass.
        pc::directvideo = 0;
        pc::scriptKey(now() + SECOND, key);
        EXPECT_EQ(viewMainMenu(), key);
        EXPECT_EQ(pc::directvideo, 1);
        EXPECT_TRUE(testpc::matchesGoldenScreen("main_menu"));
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
    // The fourteen ignored keys come 0.1 s apart, the last at 1.4 s, so the menu must return at
    // 1.9 s and no sooner.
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
    // The credit takes columns 5 to 59, which are indexes 4 to 58 of the row, and the version
    // label must follow directly at column 60.
    const std::string credit = pc::screenRow(25).substr(4, 55);
    EXPECT_NE(credit.find("simulado"), std::string::npos) << credit;
    expectText(5, 25, credit + "Version:", 7);
}

TEST_F(StartScreens, MessagePanelOverMainMenuLeavesFrameAndFooter) {
    std::strcpy(glVersion, "0.1 Beta");
    pc::scriptKey(0, '2');
    viewMainMenu();
    drawOpMessage("No implementado", "Futuras versiones");
    EXPECT_TRUE(testpc::matchesGoldenScreen("message_over_main_menu"));
}

}  // namespace
