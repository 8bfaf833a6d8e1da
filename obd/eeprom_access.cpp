// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
unsigned char epromBuffer[1024];
int sendReadEprom(int, int) { return 0; }
int sendWriteEprom(int, int) { return 0; }
int readLongCoding(const short[][3], int, unsigned char*) { return 0; }
int saveLongCoding(const short[][3], int, unsigned char*, unsigned char*) { return 0; }
int getActivationStatus(int, int, int, int) { return -1; }
int setActivationStatus(int, int, int, int, int, int, int) { return 0; }
