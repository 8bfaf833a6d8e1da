// The fault memory's panels on the work area (rows 10-21, columns 3-78):
// a heading on row 10, then two rows a fault from row 12,
//   CODE  description from the texts file (or "sin descripción")
//         NN elaboration text - intermitente
// and the count and the keys on the prompt row. Its texts are in one table
// of the catalogue (texts/text_fields.def), which gives each the columns
// the screen has for it.
#include <cstdio>
#include <cstring>

#include "include/diagnostics.h"
#include "platform/pc.h"

namespace {

const int DESCRIPTION_COLUMNS = 68;  // row a, behind the code
const int ELABORATION_COLUMNS = 64;  // row b, behind the elaboration number
const int CODE_X = 4, DESCRIPTION_X = 10, ELABORATION_X = 10, HEADING_Y = 10, LIST_Y = 12;

}  // namespace

const TextId faultScreenTexts[FAULT_TEXT_COUNT] = {
    TX_FAULT_READING,
    TX_FAULT_CLEARING,
    TX_FAULT_HEADING,
    TX_FAULT_NONE,
    TX_FAULT_ASK_CLEAR,
    TX_FAULT_NOT_CLEARED,
    TX_FAULT_READ_REFUSED,
    TX_FAULT_CLEAR_REFUSED,
    TX_FAULT_DAMAGED,
    TX_FAULT_CLEAR_DAMAGED,
    TX_FAULT_REREAD_DAMAGED,
    TX_FAULT_ANY_KEY,
    TX_FAULT_NO_DESCRIPTION,
    TX_FAULT_INTERMITTENT,
    TX_FAULT_CLEARED_NONE,
    TX_FAULT_CLEARED_SOME,
    TX_FAULT_OVERFLOW,
};

const char* faultText(int text) { return pc::text(faultScreenTexts[text]); }

void viewFaultNotice(int text, int prompt) {
    rectangulo(2, 3, 10, 76, 12, pc::LIGHT_CYAN_ON_BROWN, ' ');
    drawWorkLine(CODE_X, 14, faultText(text), pc::WHITE_ON_BROWN);
    drawPromptLine(faultText(prompt), pc::LIGHT_CYAN_ON_BROWN);
}

static void drawFault(const tFault& fault, int y) {
    char line[100];
    std::snprintf(line, sizeof line, "%05u", fault.code);
    drawWorkLine(CODE_X, y, line, pc::LIGHT_GREEN_ON_BROWN);
    const char* description = textsEntry(&faultTexts, fault.code);
    std::snprintf(line, sizeof line, "%.*s", DESCRIPTION_COLUMNS,
                  description ? description : faultText(FAULT_TEXT_NO_DESCRIPTION));
    drawText(DESCRIPTION_X, y, line, pc::WHITE_ON_BROWN);

    const int elaboration = fault.status & FAULT_ELABORATION;
    const char* meaning = faultElaboration(elaboration);
    const bool intermittent = (fault.status & FAULT_INTERMITTENT) != 0;
    const char* tail = intermittent ? faultText(FAULT_TEXT_INTERMITTENT) : "";
    const int room = ELABORATION_COLUMNS - (int)std::strlen(tail);
    std::snprintf(line, sizeof line, "%02d %.*s", elaboration, room, meaning ? meaning : "");
    drawWorkLine(ELABORATION_X, y + 1, line, pc::LIGHT_GREY_ON_BROWN);
    drawText(ELABORATION_X + (int)std::strlen(line), y + 1, tail, pc::YELLOW_ON_BROWN);
}

void viewFaultList(const tFaultMemory* memory, int first, const char* heading) {
    rectangulo(2, 3, 10, 76, 12, pc::LIGHT_CYAN_ON_BROWN, ' ');
    drawWorkLine(CODE_X, HEADING_Y, heading, pc::LIGHT_CYAN_ON_BROWN);
    char line[100];
    if (memory->count == 0) {
        drawWorkLine(CODE_X, LIST_Y, faultText(FAULT_TEXT_NONE), pc::WHITE_ON_BROWN);
    }
    for (int k = 0; k < FAULTS_PER_PAGE && first + k < memory->count; k++)
        drawFault(memory->fault[first + k], LIST_Y + 2 * k);
    if (memory->overflow > 0) {
        std::snprintf(line, sizeof line, "%s", agreeing(memory->overflow, faultScreenTexts[FAULT_TEXT_OVERFLOW]));
        drawWorkLine(CODE_X, HEADING_Y + 1, line, pc::LIGHT_GREY_ON_BROWN);
    }
    drawPromptLine(agreeing(memory->count + memory->overflow, TX_FAULT_COUNT), pc::LIGHT_CYAN_ON_BROWN);
}
