// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
unsigned softCoding(const unsigned char*) { return 0; }
unsigned workshopCode(const unsigned char*) { return 0; }
