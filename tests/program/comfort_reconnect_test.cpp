// A connection that the module ends (it falls silent) while the menu is in
// the middle of something: the next connection must start at the options
// panel, not on the waiting panel of the wake-up.
#include <gtest/gtest.h>

#include <string>

#include "include/vantaro.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/memory_link.h"
#include "support/virtual_pc.h"

namespace {

using testpc::ms;

const std::string OPTION_1 = "1. Realizar Back-Up desde CCM a fichero";

TEST(ComfortReconnect, OptionsComeBackAfterTheModuleDroppedTheLinkMidEntry) {
    testpc::GatedPc gpc;
    bool silent = false;
    gpc.gate->mute = [&] { return silent; };

    // First connection: "1" starts a file-name entry, then the module goes
    // quiet. The loss is told on a panel that waits for a key; a key typed
    // before the panel came up does not close it.
    pc::scriptKey(ms(15000), '1');
    pc::eventClock().at(ms(16000), [&] { silent = true; });
    pc::scriptKey(ms(17000), 'x');
    std::string panel;
    pc::eventClock().at(ms(59999), [&] { panel = pc::screenRow(13) + pc::screenRow(20); });
    pc::scriptKey(ms(60000), ' ');
    EXPECT_EQ(execComfort(), 0);
    EXPECT_EQ(pc::eventClock().now(), ms(60000));
    EXPECT_NE(panel.find("Comunicaci\xA2n perdida"), std::string::npos) << panel;
    EXPECT_NE(panel.find("Pulse una tecla para volver"), std::string::npos) << panel;

    // Second connection: the options are drawn without a key; one Escape ends it.
    silent = false;
    const pc::Micros reconnected = pc::eventClock().now();
    std::string row12;
    pc::eventClock().at(reconnected + ms(20000), [&] { row12 = pc::screenRow(12); });
    pc::scriptKey(reconnected + ms(20001), 27);
    const pc::Micros backstop = reconnected + ms(600000);
    pc::scriptText(backstop, "\x1b\x1b\x1b");
    EXPECT_EQ(execComfort(), 0);
    EXPECT_LT(pc::eventClock().now(), backstop);
    EXPECT_NE(row12.find(OPTION_1), std::string::npos) << row12;
}

}  // namespace
