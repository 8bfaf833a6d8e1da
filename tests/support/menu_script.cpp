// The comfort menu driven one cycle at a time: see menu_script.h.
#include "support/menu_script.h"

#include "host/virtual_machine.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/screen_expect.h"

namespace testpc {

std::vector<MenuCycle> menuCycles;
std::size_t nextMenuCycle = 0;
int lastMenuResult = 0;

void clearMenuScript() {
    menuCycles.clear();
    nextMenuCycle = 0;
    lastMenuResult = 0;
}

int scriptedMenu(tEcuData data) {
    if (nextMenuCycle == menuCycles.size()) return -1;  // the script's end ends the link
    MenuCycle& c = menuCycles[nextMenuCycle++];
    if (c.key != NO_KEY) pc::scriptKey(pc::eventClock().now(), c.key);
    lastMenuResult = menuComfort(data);
    if (c.check) c.check();
    return lastMenuResult;
}

std::string workArea() {
    std::string out;
    for (int y = 10; y <= 23; y++) out += screenTextAt(3, y, 76) + "\n";
    return out;
}

bool onWorkArea(const std::string& text) { return workArea().find(text) != std::string::npos; }

void MenuScriptTest::SetUp() { fresh(); }

void MenuScriptTest::fresh() {
    expectNoDeviations();  // the module goes with the machine's start
    vpc.reset();
    pc::startVirtualMachine();
    clearMenuScript();
}

void MenuScriptTest::TearDown() { expectNoDeviations(); }

void MenuScriptTest::expectNoDeviations() {
    if (!vpc || !checkProtocol) return;
    for (const auto& d : vpc->module().deviations()) ADD_FAILURE() << "module saw at " << d.t << ": " << d.what;
}

void MenuScriptTest::start(const sim::Config& config) {
    expectNoDeviations();  // a test's earlier module, before it goes
    vpc = std::make_unique<VirtualPc>(config);
}

void MenuScriptTest::key(int k, std::function<void()> check) { menuCycles.push_back({k, std::move(check)}); }

void MenuScriptTest::keys(const std::string& text, std::function<void()> check) {
    for (std::size_t i = 0; i < text.size(); i++)
        key((unsigned char)text[i], i + 1 == text.size() ? check : std::function<void()>{});
}

void MenuScriptTest::keys(const int (&pair)[2], std::function<void()> check) {
    key(pair[0]);
    key(pair[1], std::move(check));
}

void MenuScriptTest::idle(int n, std::function<void()> check) {
    for (int k = 0; k < n; k++) key(NO_KEY, k == n - 1 ? check : std::function<void()>{});
}

void MenuScriptTest::run() { initECU(COMFORT_ADDRESS, pc::loginCode(), scriptedMenu); }

}  // namespace testpc
