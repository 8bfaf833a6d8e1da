// Soft coding and workshop code, decoded from the module's coding block
// (`binario`): bytes 1 and 2 carry the soft coding shifted by one bit, bytes
// 3 and 4 the workshop code high byte first. Both are 16-bit unsigned.
#include "include/vantaro.h"

unsigned softCoding(const unsigned char* binario) {
    return (binario[1] * 128u + binario[2] / 2u) & 0xFFFFu;
}

unsigned workshopCode(const unsigned char* binario) {
    return (binario[3] * 256u + binario[4]) & 0xFFFFu;
}
