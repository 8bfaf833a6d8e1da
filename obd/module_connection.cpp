// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
tEcuData ecuData;
int initECU(int, int, tConnectionCallback) { return -1; }
int sendLogin(int) { return 0; }
