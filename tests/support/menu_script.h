// The comfort menu driven one keep-alive cycle at a time, for the tests of
// its panels against the simulated module: a script of cycles, each with a
// key (or none) typed just before the menu's call and a check run after it;
// the script's end ends the connection. Also the work area as text.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "include/vantaro.h"
#include "support/temp_dir.h"
#include "support/virtual_pc.h"

namespace testpc {

const int NO_KEY = -2;

struct MenuCycle {
    int key;
    std::function<void()> check;  // runs after the menu's call
};

// The script, where the next cycle is, and what the menu's last call gave.
extern std::vector<MenuCycle> menuCycles;
extern std::size_t nextMenuCycle;
extern int lastMenuResult;
void clearMenuScript();

// The connection's callback: the next cycle of the script.
int scriptedMenu(tEcuData data);
// The work area's rows 10-21 and the prompt row as text, for messages.
std::string workArea();
bool onWorkArea(const std::string& text);

// A test of the menu's panels: a fresh virtual machine and script, a
// directory of its own, a simulated module (start), the cycles (key, keys,
// idle), the connection (run); the module's protocol checker held to an
// empty list at the end, and when a second start replaces the module,
// unless checkProtocol was turned off.
class MenuScriptTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    // A new virtual machine and script, for the next case of a test's table
    // (a machine started otherwise takes the module's deviations with it).
    void fresh();
    void start(const sim::Config& config = sim::Config());
    void key(int k, std::function<void()> check = {});
    // One cycle a character; `check` after the last.
    void keys(const std::string& text, std::function<void()> check = {});
    // An extended key: 0 and its scan code.
    void keys(const int (&pair)[2], std::function<void()> check = {});
    // n cycles without a key; `check` after the last.
    void idle(int n, std::function<void()> check = {});
    void run();

    TempDir dir{TempDir::Enter::yes};
    std::unique_ptr<VirtualPc> vpc;
    bool checkProtocol = true;

private:
    void expectNoDeviations();
};

}  // namespace testpc
