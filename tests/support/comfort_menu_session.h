// Whole connections through the comfort module menu against the simulated
// module, with the keys fed one per keep-alive cycle (the MenuSession
// fixture), for the tests of the menu's connections
// (tests/program/comfort_menu_*_test.cpp): the menu's texts and keys, the
// steps of a connection, and what the module was asked.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include/vantaro.h"
#include "platform/pc.h"
#include "support/temp_dir.h"
#include "support/virtual_pc.h"

namespace menutest {

const int NO_KEY = -2;
const int ESC = 27;

const char OPTION_1[] = "1. Realizar Back-Up desde CCM a fichero";
const char OPTION_4[] = "4. \"Long Coding\" puerta Delantera Izquierda";
const char OPTIONS_PROMPT[] = "Pulse opci\xA2n (ESC o Q para volver al menu principal)...";
const char BACKUP_PROMPT[] = "Back-Up EPROM: Introduzca nombre (8 letras) luego <INTRO>:";
const char RESTORE_PROMPT[] = "Restore EPROM: Introduzca nombre (8 letras) luego <INTRO>:";

// One keep-alive cycle of a connection: the key typed before it (NO_KEY for
// none) and what to check once the menu has returned.
struct Step {
    int key;
    std::function<void(int result)> check;
};

extern std::vector<Step> steps;
extern std::size_t nextStep;

// The connection's callback: the menu, fed one step per cycle.
int steppedMenu(tEcuData data);

const int F3[] = {0, 0x3D};
const int RIGHT[] = {0, 0x4D};
const int DOWN[] = {0, 0x50};

class MenuSession : public ::testing::Test {
protected:
    // A script of its own, whatever an earlier test left of its steps.
    void SetUp() override {
        steps.clear();
        nextStep = 0;
    }
    void TearDown() override { expectNoDeviations(); }
    void expectNoDeviations() {
        if (!vpc) return;
        for (const auto& d : vpc->module().deviations())
            ADD_FAILURE() << "module saw at " << d.t << ": " << d.what;
    }

    void start(sim::Family family = sim::Family::F1C0, unsigned doors = 0x0F) {
        expectNoDeviations();  // a test's earlier module, before it goes
        sim::Config config;
        config.family = family;
        config.doors = doors;
        vpc = std::make_unique<testpc::VirtualPc>(config);
    }
    void key(int k, std::function<void(int)> check = {}) { steps.push_back({k, std::move(check)}); }
    void keys(const std::string& text) {
        for (char k : text) key((unsigned char)k);
    }
    void keys(const int (&pair)[2]) {
        key(pair[0]);
        key(pair[1]);
    }
    // Runs the connection, ending with Escape at the options level.
    void run() {
        key(ESC, [](int result) { EXPECT_EQ(result, -1); });
        initECU(COMFORT_ADDRESS, pc::loginCode(), steppedMenu);
        EXPECT_EQ(nextStep, steps.size()) << "the connection ended early";
    }

    // Addresses of the module's EEPROM read requests, in order.
    std::vector<int> readAddresses() {
        std::vector<int> out;
        for (const auto& block : vpc->module().blocks())
            if (block.bytes.size() >= 6 && block.bytes[2] == TITLE_READ_EEPROM)
                out.push_back(block.bytes[4] << 8 | block.bytes[5]);
        return out;
    }
    std::vector<std::pair<int, int>> writes() {
        std::vector<std::pair<int, int>> out;
        for (const auto& w : vpc->module().writes()) out.push_back({w.address, w.value});
        return out;
    }

    testpc::TempDir dir{testpc::TempDir::Enter::yes};  // the program's current directory
    std::unique_ptr<testpc::VirtualPc> vpc;
};

using Writes = std::vector<std::pair<int, int>>;

}  // namespace menutest
