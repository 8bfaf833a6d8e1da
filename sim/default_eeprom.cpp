// The default EEPROM image of a simulated comfort module. 0xFF everywhere
// except the five 512-byte windows at 0x1000 ... 0x5000, which hold a fixed
// pseudo-random byte per address (the top byte of address * 2654435761 mod
// 2^32) overlaid with the long coding: the module's own (three copies side
// by side for 1C0, three blocks of six for 1J0) and ten bytes per door in
// three blocks of ten, 45 bytes apart. docs/simulator.md lists the values.
#include <cstdint>

#include "sim/kline_module.h"

namespace sim {

namespace {

const std::uint8_t CODING_1C0[8] = {0x05, 0x3C, 0x00, 0x81, 0x12, 0x47, 0x20, 0x0B};
const std::uint8_t CODING_1J0[6] = {0x04, 0x18, 0x41, 0x00, 0x92, 0x0C};
// Front left, front right, rear left, rear right.
const std::uint16_t DOOR_BASE[4] = {0x2000, 0x3000, 0x4000, 0x5000};
const std::uint8_t DOOR_CODING[4][10] = {
    {0x01, 0x12, 0x00, 0x40, 0x08, 0x23, 0x80, 0x05, 0xFF, 0x10},
    {0x02, 0x12, 0x00, 0x40, 0x08, 0x23, 0x80, 0x05, 0x00, 0x10},
    {0x03, 0x04, 0x10, 0x00, 0x08, 0x21, 0x00, 0x05, 0x00, 0x20},
    {0x04, 0x04, 0x10, 0x00, 0x08, 0x21, 0x00, 0x05, 0x00, 0x20},
};

std::uint8_t filler(std::uint32_t address) {
    return static_cast<std::uint8_t>((address * 2654435761u) >> 24);
}

}  // namespace

Eeprom defaultEeprom(Family family) {
    Eeprom image;
    image.fill(0xFF);
    for (std::uint32_t window = 0x1000; window <= 0x5000; window += 0x1000) {
        for (std::uint32_t a = window; a < window + 0x200; ++a) image[a] = filler(a);
    }
    if (family == Family::F1C0) {
        for (int k = 0; k < 8; ++k) {
            for (int copy = 0; copy < 3; ++copy) image[0x1100 + 3 * k + copy] = CODING_1C0[k];
        }
    } else {
        for (int k = 0; k < 6; ++k) {
            for (int copy = 0; copy < 3; ++copy) image[0x10B8 + 6 * copy + k] = CODING_1J0[k];
        }
    }
    for (int door = 0; door < 4; ++door) {
        for (int k = 0; k < 10; ++k) {
            for (int copy = 0; copy < 3; ++copy) {
                image[DOOR_BASE[door] + 0x1F + 0x2D * copy + k] = DOOR_CODING[door][k];
            }
        }
    }
    return image;
}

}  // namespace sim
