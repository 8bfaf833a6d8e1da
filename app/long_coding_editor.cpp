// The long coding editor: the long coding bytes of the comfort module or of
// one door, edited bit by bit and written back on F3.
//
// The state lives for the whole run and is shared by the five editing
// options: the selected byte and row, the bytes as edited (`conf`) and as
// read from the module (`origConf`). Each byte has nine rows: rows 0-7 are
// its bits, row 8 the value 0xFF, which counts as a state of its own and not
// as "all bits set". Every call takes one key; the 0 that announces an
// extended key and its scan code come as two calls, and a scan code is not
// told from the character of the same code (Up is "H", F3 is "=").
#include <cstdio>

#include "include/start_state.h"
#include "include/vantaro.h"
#include "platform/pc.h"

static int curByte = 0;
static int curBit = 0;
static unsigned char conf[10];
static unsigned char origConf[10];

static const int ROW_ALL_SET = 8;

static void toggleRow() {
    unsigned char b = conf[curByte];
    if (curBit == ROW_ALL_SET) {
        b = b == 0xFF ? 0x00 : 0xFF;
    } else {
        unsigned char m = (unsigned char)(1 << curBit);
        if (b == 0xFF)
            b = m;  // leaving the 0xFF state keeps only the bit chosen
        else if (b & m)
            b = (unsigned char)(b & (0xFF - m));
        else
            b = (unsigned char)(b | m);
    }
    conf[curByte] = b;
}

// What the save did, for the menu's prompt row.
static void tellSaved() {
    const tWriteCount& n = savedCopies;
    const int tried = n.written + n.refused + n.damaged + n.lost;
    char text[120], detail[80] = "";
    if (tried == 0)
        snprintf(text, sizeof text, "Long coding sin cambios: no se ha escrito nada");
    else if (n.written == tried)
        snprintf(text, sizeof text, "Long coding guardado: %d byte%s, en sus 3 copias", tried / 3,
                 tried == 3 ? "" : "s");
    else {
        snprintf(text, sizeof text, "Long coding %s: %d de %d copias escritas",
                 n.written == 0 ? "NO guardado" : "guardado en parte", n.written, tried);
        snprintf(detail, sizeof detail, "Escrituras rechazadas %d, err\xA2neas %d%s", n.refused,
                 n.damaged, n.lost ? "; sin respuesta" : "");
    }
    setOperationNotice(text, detail);
}

int handleLongCoding(const char* intro, int* option, int* subOption, const short address[][3],
                     int addrCount, char texts[][9][80]) {
    if (*subOption == SUBOPTION_CHOSEN) {
        readLongCoding(address, addrCount, conf);
        curByte = 0;
        curBit = 0;
        for (int k = 0; k < addrCount; k++) origConf[k] = conf[k];
        drawLongCoding(intro, origConf, conf, addrCount, curByte, curBit, texts);
        return 0;
    }

    int key = *subOption;
    switch (key) {
    case pc::keys::ENTER:
    case pc::keys::SPACE:
        toggleRow();
        break;
    case pc::scan::F3:
        saveLongCoding(address, addrCount, conf, origConf);
        tellSaved();
        *option = OPTION_DRAW;
        break;
    case pc::scan::UP:
        curBit--;
        if (curBit < 0) curBit = 8;
        break;
    case pc::scan::DOWN:
        curBit++;
        if (curBit > 8) curBit = 0;
        break;
    case pc::scan::LEFT:
        curByte--;
        if (curByte < 0) curByte = addrCount - 1;
        break;
    case pc::scan::RIGHT:
        curByte++;
        if (curByte > addrCount - 1) curByte = 0;
        break;
    default:
        break;
    }

    // The menu draws its options over the editor after a save; the 0 of an
    // extended key changes nothing and its scan code redraws next call.
    if (key > 0 && key != pc::scan::F3)
        drawLongCoding(intro, origConf, conf, addrCount, curByte, curBit, texts);
    return 0;
}

void resetLongCodingEditor() {
    curByte = 0;
    curBit = 0;
    for (int i = 0; i < 10; i++) conf[i] = origConf[i] = 0;
}
