// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
const short ecuAddress_1C0[8][3] = {};
const short ecuAddress_1J0[6][3] = {};
const short LFAddress_1C0[10][3] = {};
const short LFAddress_1J0[10][3] = {};
const short RFAddress_1C0[10][3] = {};
const short RFAddress_1J0[10][3] = {};
const short LRAddress_1C0[10][3] = {};
const short LRAddress_1J0[10][3] = {};
const short RRAddress_1C0[10][3] = {};
const short RRAddress_1J0[10][3] = {};
int execComfort() { return 0; }
int menuComfort(tEcuData) { return -1; }
