// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
int handleLongCoding(const char*, int*, int*, const short[][3], int, char[][9][80]) { return 0; }
