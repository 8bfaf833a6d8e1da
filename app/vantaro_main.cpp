// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
void vantaroMain() {}
