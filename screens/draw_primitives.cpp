// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
int connStar;
char connStarChar[4] = {'\\', '|', '/', '-'};
void drawText(int, int, const char*, int) {}
void rectangulo(int, int, int, int, int, int, int) {}
void lineaHorizontal(int, int, int, int, int) {}
void drawStar() {}
