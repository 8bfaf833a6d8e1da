// The virtual machine's start puts back everything a run can leave behind,
// in the program and in the platform, so that runs in one process do not
// see each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/login_code.h"
#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "obd/serial_port.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/menu_script.h"
#include "support/virtual_pc.h"

namespace {

int cleanupsRun = 0;
void countCleanup() { ++cleanupsRun; }
void customHandler() {}

bool screenBlank() {
    for (int y = 1; y <= pc::SCREEN_ROWS; y++)
        if (pc::screenRow(y) != std::string(pc::SCREEN_COLUMNS, ' ')) return false;
    return true;
}

// Leaves a trace of a run in every kind of state there is.
void dirtyEverything() {
    viewSplashScreen(0, "9.9 Test");
    ecuData.partNumber[0] = 'X';
    blockNumber = 77;
    sendBuffer[0] = 9;
    epromBuffer[5] = 0x55;
    texts0[1][2][0] = 'T';
    drawStar();
    menuComfort(ecuData);  // the menu leaves its first state
    int option = '3', subOption = 'M';
    handleLongCoding("Comfort:", &option, &subOption, ecuAddress_1C0, 8, texts0);
    restoreCCM("/nonexistent/dir/backup.out", nullptr, 0);  // leaves a file notice
    setOperationNotice(operationNotice(), "", true);
    codingState[3] = CODING_UNREAD;
    codingSave.rows = 2;
    askJobQuestion("\xA8seguir?", "", [](bool) { return 0; });  // left unanswered
    portOpen = 1;

    pc::setLoginCode(1234);
    pc::setSimulatedModule(true);
    pc::setVerifyWrites(false);
    pc::setWriteEveryByte(true);
    pc::setvect(pc::VECTOR_CTRL_C, customHandler);
    pc::holdTermination();
    pc::onTermination(countCleanup);
    pc::requestTermination(15);
    pc::textattr(0x1F);
    pc::gotoxy(40, 12);
    pc::scriptKey(0, 'k');
    pc::eventClock().waitUntil(7000000, {}, "the test's wait");
}

TEST(StartState, TheVirtualMachinesStartPutsBackProgramAndPlatform) {
    pc::startVirtualMachine();
    dirtyEverything();
    ASSERT_NE(glVersion[0], 0);
    ASSERT_NE(operationNotice()[0], 0);
    ASSERT_FALSE(screenBlank());

    pc::startVirtualMachine();

    // The program.
    EXPECT_EQ(glVersion[0], 0);
    EXPECT_EQ(ecuData.partNumber[0], 0);
    EXPECT_EQ(blockNumber, 0);
    EXPECT_EQ(sendBuffer[0], 0);
    EXPECT_EQ(epromBuffer[5], 0);
    EXPECT_EQ(texts0[1][2][0], 0);
    EXPECT_EQ(connStar, 0);
    EXPECT_EQ(operationNotice()[0], 0);
    EXPECT_FALSE(operationFailed());
    EXPECT_EQ(codingState[3], 0);
    EXPECT_EQ(codingSave.rows, 0);
    EXPECT_FALSE(jobQuestionPending());
    EXPECT_EQ(portOpen, 0);
    EXPECT_EQ(bufferin, 0);
    EXPECT_EQ(bufferout, 0);

    // The platform.
    EXPECT_EQ(pc::eventClock().now(), 0);
    EXPECT_TRUE(screenBlank());
    EXPECT_EQ(pc::currentAttribute(), 7);
    EXPECT_EQ(pc::cursorX(), 1);
    EXPECT_EQ(pc::cursorY(), 1);
    EXPECT_TRUE(pc::keyScriptEmpty());
    EXPECT_EQ(pc::loginCode(), common::DEFAULT_LOGIN_CODE);
    EXPECT_FALSE(pc::simulatedModule());
    EXPECT_TRUE(pc::verifyWrites());
    EXPECT_FALSE(pc::writeEveryByte());
    EXPECT_NE(pc::getvect(pc::VECTOR_CTRL_C), customHandler);
    EXPECT_FALSE(pc::terminationRequested());
    EXPECT_EQ(pc::com1Backend(), nullptr);
    pc::requestTermination(15);
    EXPECT_TRUE(pc::terminationDue()) << "a hold from the last run is still in force";
    EXPECT_EQ(cleanupsRun, 0);

    // The menu starts over: its first call draws the options panel again.
    pc::startVirtualMachine();
    menuComfort(ecuData);
    EXPECT_FALSE(screenBlank());
}

// A virtual PC made while another is alive starts the machine over, which
// frees the first one's line; the first one going afterwards must leave the
// new line wired, even when the new line sits where the old one was freed.
TEST(StartState, AVirtualPcThatGoesLeavesTheNextOnesLineWired) {
    for (int round = 0; round < 4; round++) {
        auto first = std::make_unique<testpc::VirtualPc>();
        auto second = std::make_unique<testpc::VirtualPc>();
        EXPECT_THROW(first->line(), std::logic_error);
        first.reset();
        ASSERT_NE(pc::com1Backend(), nullptr) << "round " << round;
        EXPECT_TRUE(pc::com1Open(9600));
        pc::com1Close();
        second.reset();
        EXPECT_EQ(pc::com1Backend(), nullptr);
    }
}

}  // namespace

namespace {

// The diagnostics' statics (the panel, each service's panel, the group, the
// output tests' place, the last undo record, the recording) come back too:
// the same keys after a run that left all of them behind show the same
// screens, attributes and all, as from a fresh start.
class DiagnosticsStartState : public testpc::MenuScriptTest {
public:
    // Every panel of the diagnostics once, each screen kept.
    std::vector<std::string> probe() {
        std::vector<std::string> screens;
        auto keep = [&screens] { screens.push_back(pc::screenDump()); };
        start();
        for (int k : std::vector<int>{'8', '3', ESC, '4', 'n', 'x', '5', ESC, '6', 'd', ESC, ESC}) key(k, keep);
        run();
        EXPECT_EQ(testpc::nextMenuCycle, testpc::menuCycles.size());
        return screens;
    }
    static const int ESC = 27;
};

TEST_F(DiagnosticsStartState, TheSameKeysShowTheSameScreensAfterARunThatLeftEverythingBehind) {
    const std::vector<std::string> first = probe();

    fresh();
    start();
    // The measuring view at group 3, recording; output tests left midway; an
    // adaptation saved (an undo record); the coding's record entry; each
    // left with the connection's end in the middle of its panel.
    keys("83++R");
    key(ESC);
    keys("4s ");
    key(ESC);
    keys("501\r3\r");
    keys({0, 0x3D});  // F3
    key('s');
    key(ESC);
    keys("6d");
    run();
    ASSERT_EQ(testpc::nextMenuCycle, testpc::menuCycles.size());

    fresh();
    const std::vector<std::string> again = probe();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t k = 0; k < first.size(); k++) EXPECT_EQ(again[k], first[k]) << "after key " << k;
}

}  // namespace
