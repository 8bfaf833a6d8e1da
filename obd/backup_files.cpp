// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
int dumpCCM(const char*) { return -1; }
int restoreCCM(const char*) { return -1; }
const char* fileNotice() { return ""; }
void clearFileNotice() {}
