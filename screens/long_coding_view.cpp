// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
void drawLongCoding(const char*, const unsigned char*, const unsigned char*, int, int, int, char[][9][80]) {}
