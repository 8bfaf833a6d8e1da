// The progress line of a backup or a restore on the message panel's free
// row 17: how far it has come and, from the pace so far, how long is left.
// Drawn into the screen only; the terminal shows it at the next wait.
#include <cstdio>
#include <cstring>

#include "include/start_state.h"
#include "include/vantaro.h"
#include "platform/pc.h"

namespace {

// The tick clock (about 18.2 a second) when the operation began.
long startTick = 0;

// Every line is drawn this wide, so that a shorter one covers a longer
// one before it.
const int LINE_COLUMNS = 44;

}  // namespace

void timeLeftText(int done, int total, long elapsedTicks, char* text, int size) {
    text[0] = '\0';
    if (done <= 0 || done >= total) return;
    // ticks * 65536 / 1193182 seconds, rounded up: the last line still counts.
    const long long leftTicks = (long long)elapsedTicks * (total - done) / done;
    const long seconds = (long)((leftTicks * 65536 + 1193181) / 1193182);
    if (seconds >= 60)
        std::snprintf(text, size, "quedan %ld min %ld s", seconds / 60, seconds % 60);
    else
        std::snprintf(text, size, "quedan %ld s", seconds);
}

void drawOpProgress(int done, int total) {
    if (done == 0) startTick = pc::clock();
    char left[32], line[LINE_COLUMNS + 1], text[2 * LINE_COLUMNS + 1];
    timeLeftText(done, total, pc::clock() - startTick, left, sizeof left);
    std::snprintf(line, sizeof line, left[0] ? "L\xA1nea %d de %d, %s" : "L\xA1nea %d de %d", done,
                  total, left);
    const int length = (int)std::strlen(line);
    const int before = (LINE_COLUMNS - length) / 2;
    std::snprintf(text, sizeof text, "%*s%s%*s", before, "", line, LINE_COLUMNS - length - before, "");
    drawPanelText(17, text);
}

void resetOpProgress() { startTick = 0; }
