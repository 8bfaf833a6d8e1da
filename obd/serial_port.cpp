// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
void openCom1() {}
void setSpeed9600bauds() {}
void closeCom1() {}
void sendByte(int) {}
int readByte(int) { return -1; }
int readEcho() { return -1; }
