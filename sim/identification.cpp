// The sixteen identification blocks of the simulated module, in the order it
// sends them: part number, the two halves of the description (which say the
// module is simulated), raw coding data, then four groups of three extended
// blocks, one group per door: front left, front right, rear left, rear right.
// A present door's group is its part number, a name, a version; an absent
// front door reports "S/N" and an absent rear door sends empty blocks, the
// two ways a module tells the program that a door is missing.
#include <cstring>

#include "sim/kline_module.h"

namespace sim {

namespace {

std::vector<std::uint8_t> text(const char* s) {
    return std::vector<std::uint8_t>(s, s + std::strlen(s));
}

// Soft coding = [1] * 128 + [2] / 2 = 259, workshop code = [3] * 256 + [4]
// = 1234; [0] and [5] are flags of no meaning to the program.
const std::uint8_t BINARIO[6] = {0x01, 0x02, 0x07, 0x04, 0xD2, 0x80};

const char* const DOOR_PART_1C0[4] = {"1C0959801A  ", "1C0959802A  ", "1C0959811A  ",
                                      "1C0959812A  "};
const char* const DOOR_PART_1J0[4] = {"1J0959801D  ", "1J0959802D  ", "1J0959811D  ",
                                      "1J0959812D  "};
const char* const DOOR_NAME[4] = {"Tuer FL SIM", "Tuer FR SIM", "Tuer RL SIM", "Tuer RR SIM"};

}  // namespace

std::vector<std::vector<std::uint8_t>> identificationBlocks(const Config& config) {
    bool family1C0 = config.family == Family::F1C0;
    const char* part = family1C0 ? "1C0959799C  " : "1J0959799AJ ";
    std::vector<std::vector<std::uint8_t>> blocks;
    blocks.push_back(text(part));
    blocks.push_back(text("SIMULADO Modulo"));
    blocks.push_back(text(" Confort "));
    blocks.push_back(std::vector<std::uint8_t>(BINARIO, BINARIO + sizeof BINARIO));
    for (int door = 0; door < 4; ++door) {
        bool present = (config.doors >> door) & 1u;
        if (present) {
            blocks.push_back(text(family1C0 ? DOOR_PART_1C0[door] : DOOR_PART_1J0[door]));
            blocks.push_back(text(DOOR_NAME[door]));
            blocks.push_back(text("SW 0101"));
        } else if (door < 2) {
            blocks.push_back(text("S/N        "));
            blocks.push_back(text("           "));
            blocks.push_back(text("           "));
        } else {
            for (int i = 0; i < 3; ++i) blocks.push_back({});
        }
    }
    if (config.rearDoorsByPartNumber) blocks[10] = blocks[0];
    return blocks;
}

}  // namespace sim
