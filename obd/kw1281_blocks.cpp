// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
unsigned char sendBuffer[50];
int blockNumber;
int sendCommand() { return 0; }
int sendACK(int) { return 0; }
int readBlock(unsigned char*, int, int) { return -1; }
