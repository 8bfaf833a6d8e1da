// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
char texts0[10][9][80];
char texts1[10][9][80];
int loadLongCodingStrings(const char*, char[][9][80]) { return 1; }
