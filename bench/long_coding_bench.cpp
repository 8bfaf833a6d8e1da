// The long coding editor's exchanges with the module on the wire, as the
// virtual clock shows them against the simulated module: the read when the
// editor opens (all three copies of every byte, by their 8-byte lines), and
// an F3 save with and without its read back, whose difference is what the
// verification costs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/login_code.h"
#include "host/com1_simulated_line.h"
#include "host/virtual_machine.h"
#include "include/vantaro.h"
#include "platform/event_clock.h"
#include "platform/machine.h"
#include "sim/kline_module.h"

namespace {

struct Case {
    const char* name;
    const short (*table)[3];
    int rows;
    int changed;  // bytes changed, from byte 0 on
};

struct Times {
    pc::Micros read = 0;
    pc::Micros save = 0;
    int verified = 0;
};

const Case* current;
Times measured;
bool ran;

int timedEditor(tEcuData) {
    if (ran) return -1;
    ran = true;
    unsigned char conf[MAX_CODING_ROWS] = {}, orig[MAX_CODING_ROWS] = {};
    const pc::Micros t0 = pc::eventClock().now();
    readLongCoding(current->table, current->rows, conf);
    const pc::Micros t1 = pc::eventClock().now();
    for (int k = 0; k < current->rows; k++) orig[k] = conf[k];
    for (int k = 0; k < current->changed; k++) conf[k] ^= 1;
    saveLongCoding(current->table, current->rows, conf, orig);
    measured.read = t1 - t0;
    measured.save = pc::eventClock().now() - t1;
    measured.verified = codingSave.verified;
    return -1;
}

Times run(const Case& c, bool verify) {
    pc::startVirtualMachine();
    pc::useCom1(std::make_unique<pc::SimulatedLine>(sim::Config()));
    pc::setVerifyWrites(verify);
    current = &c;
    ran = false;
    measured = Times();
    initECU(COMFORT_ADDRESS, common::DEFAULT_LOGIN_CODE, timedEditor);
    return measured;
}

}  // namespace

int main() {
    const std::string dir = std::filesystem::temp_directory_path() / "vantaro-long-coding-bench";
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0) return 1;  // the save's undo files go there

    const Case cases[] = {
        {"module 1C0, 1 byte", ecuAddress_1C0, 8, 1},
        {"module 1C0, 8 bytes", ecuAddress_1C0, 8, 8},
        {"door, 1 byte", LFAddress_1C0, 10, 1},
        {"door, 10 bytes", LFAddress_1C0, 10, 10},
    };
    int status = 0;
    for (const Case& c : cases) {
        const Times on = run(c, true);
        const Times off = run(c, false);
        std::printf("%-20s open (read) %.3f s  save %.3f s, without read back %.3f s: "
                    "verification +%.3f s (%d bytes verified)\n",
                    c.name, on.read / 1e6, on.save / 1e6, off.save / 1e6,
                    (on.save - off.save) / 1e6, on.verified);
        if (on.verified != c.changed) status = 1;
    }
    std::filesystem::remove_all(dir);
    return status;
}
