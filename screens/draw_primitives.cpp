// The drawing primitives every screen is built from: a text at a position,
// a box in one of three styles with its interior filled, a separator that
// joins the sides of a box, and the activity spinner.
//
// Positions are 1-based text columns and rows; characters are code page 437
// bytes. Each routine leaves the attribute it set current and the cursor
// behind the last character it wrote.
#include "include/vantaro.h"
#include "platform/pc.h"

int connStar;
char connStarChar[4] = {'\\', '|', '/', '-'};

void drawText(int x, int y, const char* text, int color) {
    pc::textattr(color);
    pc::gotoxy(x, y);
    pc::cputs(text);
}

static void putRepeated(int c, int count) {
    for (int n = 0; n < count; n++) pc::putch(c);
}

void rectangulo(int tipo, int x, int y, int width, int height, int color, int fillChar) {
    int si, sd, ii, id, h, v;
    if (tipo == 0) {
        si = 0xC9; sd = 0xBB; ii = 0xC8; id = 0xBC; h = 0xCD; v = 0xBA;
    } else if (tipo == 1) {
        si = 0xDA; sd = 0xBF; ii = 0xC0; id = 0xD9; h = 0xC4; v = 0xB3;
    } else {
        // Style 2, and any style no caller uses: a plain filled rectangle.
        si = sd = ii = id = h = v = ' ';
    }

    pc::textattr(color);
    pc::gotoxy(x, y);
    pc::putch(si);
    putRepeated(h, width - 2);
    pc::putch(sd);
    for (int row = y + 1; row <= y + height - 2; row++) {
        pc::gotoxy(x, row);
        pc::putch(v);
        putRepeated(fillChar, width - 2);
        pc::putch(v);
    }
    pc::gotoxy(x, y + height - 1);
    pc::putch(ii);
    putRepeated(h, width - 2);
    pc::putch(id);
}

void lineaHorizontal(int tipo, int x, int y, int width, int color) {
    const int left = tipo == 0 ? 0xCC : 0xC3;
    const int middle = tipo == 0 ? 0xCD : 0xC4;
    const int right = tipo == 0 ? 0xB9 : 0xB4;
    pc::textattr(color);
    pc::gotoxy(x, y);
    pc::putch(left);
    putRepeated(middle, width - 2);
    pc::putch(right);
}

void drawStar() {
    pc::gotoxy(76, 23);
    pc::textattr(pc::WHITE_ON_BROWN);
    pc::putch(static_cast<unsigned char>(connStarChar[connStar]));
    connStar++;
    if (connStar > 3) connStar = 0;
}
