// STUB: placeholder so the tree links; replaced by the real implementation.
#include "include/vantaro.h"
char glVersion[30];
void viewSplashScreen(int, const char*) {}
void viewSplashOutScreen(int) {}
void viewIntroduction() {}
int viewMainMenu() { return 'q'; }
void drawOpMessage(const char*, const char*) {}
